#pragma once

// Whether this program runs under AddressSanitizer or ThreadSanitizer: they
// map bookkeeping of their own, so a test that limits the address space is
// sized for a plain build and skips under them.
inline bool underSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
