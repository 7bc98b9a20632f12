#pragma once

#include <unistd.h>

// Owns a file descriptor, which may be the -1 of a failed open().
class FileHandle {
public:
    explicit FileHandle(int descriptor) : descriptor(descriptor) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (isOpen())
            close(descriptor);
    }

    bool isOpen() const { return descriptor >= 0; }
    int get() const { return descriptor; }

private:
    int descriptor;
};
