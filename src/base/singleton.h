#pragma once
// Base of the managers that exist once per process. The constructor registers the instance, the
// destructor clears it, and instance() finds it (null when there is none).
namespace Zem {

template <typename T>
class _Singleton {
public:
    // The downcast happens here, once the object is complete: casting `this` to T* while the
    // base is being constructed is undefined.
    static T* instance() { return static_cast<T*>(current_); }

    _Singleton(const _Singleton&) = delete;
    _Singleton& operator=(const _Singleton&) = delete;

protected:
    _Singleton() { current_ = this; }
    ~_Singleton() {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline _Singleton* current_ = nullptr;
};

}  // namespace Zem
