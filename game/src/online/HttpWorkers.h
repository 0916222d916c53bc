#pragma once
#include <functional>

// The worker threads of the HTTP requests. At program end the running ones are told to give up and are
// joined, before the HTTP library shuts down.
class HttpWorkers {
  public:
    // Runs the body on a new thread; false, with the system error code, when no thread could be made.
    static bool launch(std::function<void()> body, int& errorCode);
    // True once shutdown has begun: requests give up at their next progress check.
    static bool isAborting();
    // Asks every running worker to give up and waits for all of them.
    static void abortAndJoinAll();
    // Joins the workers that have finished (also done by launch).
    static void joinFinished();
};
