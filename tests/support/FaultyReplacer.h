#pragma once

#include <cerrno>
#include <string>

#include "game/files/FileReplacer.h"

// Defined here in full: the test programs link the game library before the shared test library.

/// Replaces files like the game does, on a disk that fails: a folder that cannot be written (no file can be
/// made in it) or a disk that fills up half-way through the new file.
class FaultyReplacer : public FileReplacer
{
public:
    enum class Fault
    {
        none,
        readOnlyFolder,
        fullDisk
    };

    explicit FaultyReplacer(Fault fault) : fault(fault) {}

protected:
    int createUniqueFile(char* pattern) const override
    {
        if (fault == Fault::readOnlyFolder) {
            errno = EACCES;
            return -1;
        }
        return FileReplacer::createUniqueFile(pattern);
    }

    long writeSome(int descriptor, const char* data, std::size_t size) const override
    {
        if (fault != Fault::fullDisk) {
            return FileReplacer::writeSome(descriptor, data, size);
        }
        // The first call fills what room is left, the next finds none.
        if (!filled) {
            filled = true;
            return FileReplacer::writeSome(descriptor, data, size / 2);
        }
        errno = ENOSPC;
        return -1;
    }

private:
    Fault fault;
    mutable bool filled = false;
};
