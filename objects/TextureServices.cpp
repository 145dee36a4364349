/*
 * Scans from the end, so "a/b\c.png" gives "c.png" and "a/" gives an empty name.
 */
#include "objects/TextureServices.h"

CString TextureFileNamePart(const CString& path)
{
    for (int i = path.GetLength() - 1; i > 0; --i) {
        if (path[i] == u'\\' || path[i] == u'/') return path.Mid(i + 1);
    }
    return path;
}
