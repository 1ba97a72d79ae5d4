#pragma once

#include <unistd.h>

/// Owns an open file descriptor of the system and closes it when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor; }
    bool isOpen() const { return descriptor >= 0; }
    /// Closes it now; 0, or -1 with errno set, as close does.
    int close()
    {
        const int result = descriptor >= 0 ? ::close(descriptor) : 0;
        descriptor = -1;
        return result;
    }

private:
    int descriptor;
};
