#pragma once

#include "platform/dom/ComError.h"

#include <QHashFunctions>
#include <cstddef>
#include <type_traits>

namespace dom {

// A nullable, reference-counted handle to a DOM object, with pointer semantics.
// A copy is another reference; two handles are equal when they show the same node.
// Calling through a null handle throws ComError(E_POINTER) with no description.
//
// Conversions: a handle converts implicitly to the handle of a base kind
// (ElementPtr -> NodePtr). To go the other way, construct the narrower handle:
//     dom::ElementPtr el(node);   // null when node is not an element; never throws
template <class T>
class Ptr
{
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    explicit Ptr(T *object) noexcept : m_p(object) { retain(); }
    Ptr(const Ptr &other) noexcept : m_p(other.m_p) { retain(); }
    Ptr(Ptr &&other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }

    template <class U>
        requires std::is_base_of_v<T, U>
    Ptr(const Ptr<U> &other) noexcept : m_p(other.get())
    {
        retain();
    }

    template <class U>
        requires(std::is_base_of_v<U, T> && !std::is_same_v<U, T>)
    explicit Ptr(const Ptr<U> &other) noexcept : m_p(dynamic_cast<T *>(other.get()))
    {
        retain();
    }

    ~Ptr() { release(); }

    Ptr &operator=(Ptr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }

    T *operator->() const
    {
        if (!m_p)
            throw ComError(E_POINTER);
        return m_p;
    }
    T &operator*() const { return *operator->(); }

    T *get() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool isNull() const noexcept { return m_p == nullptr; }

    template <class U>
    bool operator==(const Ptr<U> &other) const noexcept
    {
        return static_cast<const void *>(identity()) == static_cast<const void *>(other.identity());
    }
    bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

    // The address of the most-derived object: equal for handles of different kinds to one node.
    const void *identity() const noexcept { return m_p ? dynamic_cast<const void *>(m_p) : nullptr; }

private:
    void retain() noexcept
    {
        if (m_p)
            m_p->addRef();
    }
    void release() noexcept
    {
        if (m_p)
            m_p->release();
        m_p = nullptr;
    }

    T *m_p = nullptr;
};

template <class T>
size_t qHash(const Ptr<T> &handle, size_t seed = 0) noexcept
{
    return ::qHash(handle.identity(), seed);
}

} // namespace dom
