#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

class RyxBase;

// The network role's registry: objects by UID (always > 0) in one open-addressed table, so registering
// allocates nothing per object and a look-up reads one or two neighbouring slots. Iteration visits every
// entry once, UIDs below the table's size in ascending order.
class UidMap {
  public:
    using Entry = std::pair<int32_t, RyxBase*>;

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator(const Entry* slot, const Entry* end) : slot(slot), end(end) { skipEmpty(); }
        reference operator*() const { return *slot; }
        pointer operator->() const { return slot; }
        Iterator& operator++() {
            ++slot;
            skipEmpty();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return slot == other.slot; }

      private:
        void skipEmpty() {
            while (slot != end && slot->first == EMPTY) {
                ++slot;
            }
        }

        const Entry* slot;
        const Entry* end;
    };

    // The object under the UID, or null.
    RyxBase* find(int32_t uid) const;
    // False, and nothing changed, when the UID is taken already.
    bool insert(int32_t uid, RyxBase* object);
    // Removes the UID's entry when there is one.
    void erase(int32_t uid);
    void clear();

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Iterator begin() const { return Iterator(slots.data(), slots.data() + slots.size()); }
    Iterator end() const { return Iterator(slots.data() + slots.size(), slots.data() + slots.size()); }

  private:
    static constexpr int32_t EMPTY = 0;
    static constexpr size_t FIRST_CAPACITY = 256;

    size_t home(int32_t uid) const;
    size_t next(size_t slot) const { return (slot + 1) & (slots.size() - 1); }
    void grow();

    // A power of two in size, at most half full; key EMPTY marks a free slot.
    std::vector<Entry> slots;
    size_t count = 0;
};
