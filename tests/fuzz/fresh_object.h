// Large objects made anew for each fuzz input without a fresh mapping each time.
#pragma once
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace fuzz {

// A new T for one input, built in storage the process keeps. Objects this big would otherwise
// come from the sanitizer's blocks of their own, mapped afresh and faulted in page by page for
// every input. The object is built and destroyed as ever, and its bytes are poisoned between
// inputs, so nothing of one input's object reaches the next.
template <class T>
class Fresh {
public:
    template <class... Args>
    explicit Fresh(Args&&... args) {
        if (in_use_) std::abort();
        ASAN_UNPOISON_MEMORY_REGION(storage_, sizeof(T));
        object_ = new (storage_) T(std::forward<Args>(args)...);
        in_use_ = true;
    }
    ~Fresh() {
        object_->~T();
        ASAN_POISON_MEMORY_REGION(storage_, sizeof(T));
        in_use_ = false;
    }
    Fresh(const Fresh&) = delete;
    Fresh& operator=(const Fresh&) = delete;

    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

private:
    alignas(T) static inline unsigned char storage_[sizeof(T)];
    static inline bool in_use_ = false;
    T* object_;
};

}  // namespace fuzz
