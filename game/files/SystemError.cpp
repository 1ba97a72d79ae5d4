/*
 * Turns an errno value into a short phrase in the game's language with one switch; a value without
 * a case of its own becomes a numbered text.
 */
#include "game/files/SystemError.h"

#include <cerrno>

#include "game/text/Translation.h"

std::string systemError(int error)
{
    switch (error) {
    case ENOENT:
        return tr("no such file or folder");
    case EACCES:
        return tr("permission denied");
    case EPERM:
        return tr("operation not permitted");
    case EROFS:
        return tr("read-only file system");
    case ENOSPC:
        return tr("no space left on the disk");
#ifdef EDQUOT
    // EDQUOT, ELOOP and ETXTBSY are not defined by every C library, so their cases are compiled
    // only where they exist.
    case EDQUOT:
        return tr("disk quota exceeded");
#endif
    case EFBIG:
        return tr("file too large");
    case EISDIR:
        return tr("it is a folder");
    case ENOTDIR:
        return tr("a part of the path is not a folder");
#ifdef ELOOP
    case ELOOP:
        return tr("too many symbolic links");
#endif
    case ENAMETOOLONG:
        return tr("name too long");
    case EIO:
        return tr("input/output error");
    case EMFILE:
    case ENFILE:
        return tr("too many open files");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return tr("in use");
    // EEXIST, for one, has no case and ends here; the number still tells it apart from other
    // errors.
    default:
        return fillIn(tr("system error {number}"), {{"number", std::to_string(error)}});
    }
}
