// The C library's own entries that glibc exports beside the names a
// program calls, so that a library loaded before it can hand calls on.
#pragma once

#include <cstddef>

#include <poll.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
int __poll(pollfd* fds, nfds_t count, int timeout);
ssize_t __write(int fd, const void* bytes, std::size_t size);
}
