#pragma once

#include <QUuid>

#include <cstddef>
#include <utility>

// Reference-counted interfaces identified by a GUID (their IID), asked for with
// queryInterface and counted intrusively: the objects behind them live while a
// QwPtr holds them. Qt Core only, so a library loaded at run time can implement
// such interfaces without the program's code.

// The identifier of IQwUnknown; wherever the framework means "no GUID" it uses this.
inline const QUuid QwNoGuid{"{00000000-0000-0000-C000-000000000046}"};

class IQwUnknown {
public:
    static inline const QUuid IID = QwNoGuid;
    // The interface iid of the object with one reference added, or nullptr.
    virtual void* queryInterface(const QUuid& iid) = 0;
    virtual void addRef() = 0;
    virtual void release() = 0;

protected:
    ~IQwUnknown() = default;
};

// The one smart pointer of framework interfaces: copying adds a reference,
// destruction releases it.
template <class T> class QwPtr {
public:
    QwPtr() = default;
    QwPtr(std::nullptr_t) { }
    explicit QwPtr(T* object)
        : p_(object)
    {
        if (p_)
            p_->addRef();
    }
    // Takes over a reference already counted for the caller (queryInterface's).
    static QwPtr adopt(T* object)
    {
        QwPtr result;
        result.p_ = object;
        return result;
    }
    QwPtr(const QwPtr& other)
        : QwPtr(other.p_)
    {
    }
    QwPtr(QwPtr&& other) noexcept
        : p_(std::exchange(other.p_, nullptr))
    {
    }
    QwPtr& operator=(QwPtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~QwPtr() { reset(); }

    void reset()
    {
        if (T* object = std::exchange(p_, nullptr))
            object->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const QwPtr& other) const { return p_ == other.p_; }

private:
    T* p_ = nullptr;
};

// The interface T of object, or null when it does not offer T.
template <class T, class U> QwPtr<T> qwCast(U* object)
{
    return object ? QwPtr<T>::adopt(static_cast<T*>(object->queryInterface(T::IID))) : QwPtr<T>();
}
template <class T, class U> QwPtr<T> qwCast(const QwPtr<U>& object)
{
    return qwCast<T>(object.get());
}
