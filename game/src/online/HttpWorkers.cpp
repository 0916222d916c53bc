/*
 * Runs each job on a thread of its own and keeps the threads in a list so that they can be joined.
 * A thread raises its shared flag as its last step; launch first sweeps out the threads whose flag
 * is up, then adds the new one. Aborting is only a request: a running job has to poll isAborting,
 * and the joins wait until it returns. The mutex guards the list, while the flags are atomic.
 */
#include "online/HttpWorkers.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct Worker {
    std::thread thread;
    // Held by the thread's lambda too, since the Worker is moved into the list while its thread
    // may already be setting the flag.
    std::shared_ptr<std::atomic<bool>> bFinished = std::make_shared<std::atomic<bool>>(false);
};

std::atomic<bool> bAborting{false};
std::mutex workersMutex;

// Workers still running when the program's statics go are told to give up and joined.
struct WorkerList {
    std::list<Worker> running;
    ~WorkerList() {
        bAborting.store(true, std::memory_order_release);
        for (Worker& worker : running) {
            worker.thread.join();
        }
    }
} workerList;
std::list<Worker>& workers = workerList.running;

} // namespace

bool HttpWorkers::launch(std::function<void()> body, int& errorCode) {
    joinFinished();
    Worker worker;
    try {
        worker.thread = std::thread([body = std::move(body), bFinished = worker.bFinished] {
            body();
            bFinished->store(true, std::memory_order_release);
        });
    } catch (const std::system_error& error) {
        errorCode = error.code().value();
        return false;
    }
    const std::lock_guard lock(workersMutex);
    workers.push_back(std::move(worker));
    return true;
}

bool HttpWorkers::isAborting() {
    return bAborting.load(std::memory_order_acquire);
}

void HttpWorkers::joinFinished() {
    const std::lock_guard lock(workersMutex);
    for (auto it = workers.begin(); it != workers.end();) {
        if (it->bFinished->load(std::memory_order_acquire)) {
            it->thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpWorkers::abortAndJoinAll() {
    bAborting.store(true, std::memory_order_release);
    std::list<Worker> running;
    {
        const std::lock_guard lock(workersMutex);
        // Emptying the shared list first lets the joins below run without the mutex.
        running.swap(workers);
    }
    for (Worker& worker : running) {
        worker.thread.join();
    }
    // Lowered only after the joins, so that no worker waited for here can miss the request.
    bAborting.store(false, std::memory_order_release);
}
