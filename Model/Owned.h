#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// An owning pointer to one model record that copies deeply: copying an
// Owned<T> copies the record through its clone(). Model records hold their
// children through it, so a record's own copy constructor is a deep copy.
template <class T>
class Owned
{
public:
    Owned() = default;
    Owned(std::nullptr_t) {}
    template <class U>
    Owned(std::unique_ptr<U> record) : m_record(std::move(record))
    {
    }

    Owned(const Owned& other) : m_record(copyOf(other.m_record.get())) {}
    Owned& operator=(const Owned& other)
    {
        if (this != &other)
            m_record = copyOf(other.m_record.get());
        return *this;
    }
    Owned(Owned&&) noexcept = default;
    Owned& operator=(Owned&&) noexcept = default;

    T* get() const { return m_record.get(); }
    T* operator->() const { return m_record.get(); }
    T& operator*() const { return *m_record; }
    explicit operator bool() const { return static_cast<bool>(m_record); }

    // Replaces the record held; the previous one is deleted.
    void reset(std::unique_ptr<T> record = nullptr) { m_record = std::move(record); }
    std::unique_ptr<T> release() { return std::move(m_record); }

private:
    // clone() may return a pointer to a base class of T (a virtual clone);
    // the copy has the dynamic type of the original.
    static std::unique_ptr<T> copyOf(const T* record)
    {
        if (!record)
            return nullptr;
        auto copy = record->clone();
        return std::unique_ptr<T>(static_cast<T*>(copy.release()));
    }

    std::unique_ptr<T> m_record;
};

template <class T, class... Args>
Owned<T> makeOwned(Args&&... args)
{
    return Owned<T>(std::make_unique<T>(std::forward<Args>(args)...));
}
