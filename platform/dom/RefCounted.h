#pragma once

namespace dom {

// Base of every object a dom::Ptr can hold. Single-threaded, like the documents themselves.
class RefCounted
{
public:
    RefCounted(const RefCounted &) = delete;
    RefCounted &operator=(const RefCounted &) = delete;

    void addRef() noexcept { ++m_refs; }
    void release() noexcept
    {
        if (--m_refs == 0)
            lastReleased();
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    // Called when the last handle goes; the default deletes the object.
    virtual void lastReleased() noexcept { delete this; }

private:
    int m_refs = 0;
};

} // namespace dom
