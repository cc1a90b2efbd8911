#pragma once
// Base of the managers that exist once per process. The constructor registers the instance, the
// destructor clears it, and instance() finds it (null when there is none).
namespace Zem {

template <typename T>
class _Singleton {
public:
    static T* instance() { return current_; }

    _Singleton(const _Singleton&) = delete;
    _Singleton& operator=(const _Singleton&) = delete;

protected:
    _Singleton() { current_ = static_cast<T*>(this); }
    ~_Singleton() {
        if (current_ == static_cast<T*>(this)) current_ = nullptr;
    }

private:
    static inline T* current_ = nullptr;
};

}  // namespace Zem
