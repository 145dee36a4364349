/*
 * Carries data between numbered clipboard formats and Qt's MIME data, in both directions.
 * PutFormat and PutBitmap add a format's content to a QMimeData, while TakeFormat and TakeBitmap
 * build a new block or bitmap from one. CF_BITMAP has its own pair because it is a bitmap handle
 * and not a block of bytes. Formats registered by name live in one table for the process, guarded
 * by its mutex, and their numbers are positions in it. Pictures pass through Pixels and QImage, so
 * a DIB, a device bitmap and a PNG can each be made from the same MIME image.
 */
#include "platform/desktop/MimeFormats.h"

#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/gdi/GdiApi.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace vsclip {
namespace {

// The range holds 0x4000 (16384) names: the first registered gets 0xC000, the third 0xC002.
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
const char kPngMime[] = "image/png";
const char kTextMime[] = "text/plain";
// The largest picture a device bitmap is made of, as for DIBs.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;
// A drop or paste of more files than this keeps the first ones.
constexpr int kMaxPaths = 16384;

struct Names {
    std::mutex lock;
    std::vector<std::u16string> names;  // registered formats, from 0xC000
};

// Built on first use, which C++ makes safe between threads. The names themselves are not protected
// by that, so a caller takes the lock before it touches them.
Names& TheNames()
{
    static Names names;
    return names;
}

// Returns an empty string for a number outside the registered ones, which callers take as an
// unknown format. The name is lower-cased because registration ignores case: programs that
// register "My Data" and "MY DATA" must arrive at the same MIME type.
QString MimeOfRegistered(UINT format)
{
    Names& n = TheNames();
    std::string name;
    {
        // The name is copied under the lock, since a registration on another thread may reallocate
        // the vector. The string work below needs no lock.
        std::lock_guard<std::mutex> guard(n.lock);
        if (format < kFirstRegistered || format - kFirstRegistered >= n.names.size()) return QString();
        name = CString(n.names[format - kFirstRegistered].c_str()).ToUtf8();
    }
    // A format registered as "PNG" travels under the standard type, the same one the DIB formats
    // use, so programs that know only image/png can exchange it.
    if (QString::fromStdString(name).compare("PNG", Qt::CaseInsensitive) == 0) return kPngMime;
    return "application/x-vistrel-" + QString::fromStdString(name).toLower();
}

// Copies row by row, because the words are packed (row y starts at y * width) while QImage decides
// where its own rows start. The size_t cast keeps that offset from overflowing an int.
QImage ImageOf(const Pixels& pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.words.data() + size_t(y) * pixels.width, size_t(pixels.width) * 4);
    return image;
}

// Converting first makes every pixel four bytes whatever the source's depth, so the row copy below
// has one size. Callers test for a null image before they come here.
Pixels PixelsOf(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    Pixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.words.resize(size_t(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.words.data() + size_t(y) * pixels.width, image.constScanLine(y), size_t(pixels.width) * 4);
    return pixels;
}

// Ends at the first zero or at the end of the bytes, so a block without a terminator is read no
// further than its size. Wide text is joined from little-endian pairs: bytes 0xAC 0x20 give
// 0x20AC, the euro sign. An odd last byte is dropped.
std::u16string TextUpToZero(const std::vector<uint8_t>& bytes, bool wide)
{
    std::u16string text;
    if (wide) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t c = char16_t(bytes[i] | bytes[i + 1] << 8);
            if (!c) break;
            text.push_back(c);
        }
        return text;
    }
    const size_t end = std::find(bytes.begin(), bytes.end(), 0) - bytes.begin();
    const CString narrow = CString::FromWindows1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), end));
    return std::u16string(static_cast<LPCTSTR>(narrow));
}

// Qt counts a list of files as text too; the files are not text here.
bool HasPlainText(const QMimeData& mime)
{
    return mime.hasFormat(kTextMime);
}

// Prefers the picture Qt already offers as an image and decodes the PNG bytes otherwise. The
// result is null when neither is offered or the PNG does not decode, so callers test isNull.
QImage ImageOfMime(const QMimeData& mime)
{
    if (mime.hasImage()) return qvariant_cast<QImage>(mime.imageData());
    if (mime.hasFormat(kPngMime)) return QImage::fromData(mime.data(kPngMime), "PNG");
    return QImage();
}

// Local files of the uri-list, at most kMaxPaths of them.
std::vector<CString> LocalPaths(const QMimeData& mime)
{
    std::vector<CString> paths;
    for (const QUrl& url : mime.urls()) {
        // The limit counts kept paths, not URLs looked at: web links are skipped without using it
        // up, so three links and two local files give two paths.
        if (paths.size() >= size_t(kMaxPaths)) break;
        if (url.isLocalFile()) paths.push_back(CString::FromUtf8(url.toLocalFile().toStdString()));
    }
    return paths;
}

}  // namespace

// Searches and adds under one lock, so two threads registering the same new name get the same
// number. Names are only appended here, which keeps numbers already handed out valid.
UINT RegisterFormat(LPCTSTR name)
{
    if (!name || !*name) return 0;
    Names& n = TheNames();
    std::lock_guard<std::mutex> guard(n.lock);
    for (size_t i = 0; i < n.names.size(); ++i)
        if (CString(n.names[i].c_str()).CompareNoCase(name) == 0) return kFirstRegistered + UINT(i);
    // With 0x4000 names the next number would be 0x10000, past the last one, so the call returns
    // 0.
    if (kFirstRegistered + n.names.size() > kLastRegistered) return 0;
    n.names.push_back(name);
    return kFirstRegistered + UINT(n.names.size() - 1);
}

QString MimeTypeOf(UINT format)
{
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return kTextMime;
    case CF_BITMAP:
    case CF_DIB:
    case CF_DIBV5: return kPngMime;
    case CF_HDROP: return "text/uri-list";
    default: return MimeOfRegistered(format);
    }
}

// Each case reads its bytes completely before it changes mime, so a false result leaves mime as it
// was. CF_BITMAP lands in the default case and is refused, since its number lies below the
// registered range; PutBitmap handles it.
bool PutFormat(QMimeData& mime, UINT format, const std::vector<uint8_t>& bytes)
{
    switch (format) {
    // Both text formats set the same text/plain entry, so when both are put, the later one
    // replaces the earlier.
    case CF_UNICODETEXT:
    case CF_TEXT: {
        const std::u16string text = TextUpToZero(bytes, format == CF_UNICODETEXT);
        mime.setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
        return true;
    }
    case CF_DIB:
    case CF_DIBV5: {
        Pixels pixels;
        if (!ReadDib(bytes.data(), bytes.size(), &pixels)) return false;
        mime.setImageData(ImageOf(pixels));
        return true;
    }
    case CF_HDROP: {
        std::vector<CString> paths;
        if (!ReadDropFiles(bytes.data(), bytes.size(), &paths)) return false;
        QList<QUrl> urls;
        for (const CString& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p.ToUtf8())));
        mime.setUrls(urls);
        return true;
    }
    default: {
        const QString type = MimeOfRegistered(format);
        if (type.isEmpty()) return false;
        mime.setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        return true;
    }
    }
}

HGLOBAL TakeFormat(const QMimeData& mime, UINT format)
{
    switch (format) {
    case CF_UNICODETEXT: {
        if (!HasPlainText(mime)) return nullptr;
        const std::u16string text = mime.text().toStdU16String();
        // The size counts the terminating zero and two bytes a unit: "ab" makes a block of 6
        // bytes.
        return MakeBlock(text.c_str(), (text.size() + 1) * 2);
    }
    case CF_TEXT: {
        if (!HasPlainText(mime)) return nullptr;
        const std::string text = CString(mime.text().toStdU16String().c_str()).ToWindows1252();
        return MakeBlock(text.c_str(), text.size() + 1);
    }
    case CF_DIB:
    case CF_DIBV5: {
        const QImage image = ImageOfMime(mime);
        if (image.isNull()) return nullptr;
        const std::vector<uint8_t> dib = WriteDib(PixelsOf(image), format == CF_DIBV5);
        return MakeBlock(dib.data(), dib.size());
    }
    case CF_HDROP: {
        const std::vector<CString> paths = LocalPaths(mime);
        if (paths.empty()) return nullptr;
        const std::vector<uint8_t> drop = WriteDropFiles(paths);
        return MakeBlock(drop.data(), drop.size());
    }
    default: {
        const QString type = MimeOfRegistered(format);
        if (type.isEmpty()) return nullptr;
        QByteArray bytes = mime.data(type);
        // When image/png itself is absent, the picture is encoded here, and save opens the buffer
        // for writing. If there is no picture either, bytes stays empty and the result is null, as
        // it is for a registered format whose data is empty.
        if (bytes.isEmpty() && type == kPngMime) {  // an image another program offers another way
            const QImage image = ImageOfMime(mime);
            QBuffer buffer(&bytes);
            if (!image.isNull()) image.save(&buffer, "PNG");
        }
        return bytes.isEmpty() ? nullptr : MakeBlock(bytes.constData(), size_t(bytes.size()));
    }
    }
}

// Answers from the types offered, without fetching or decoding anything. TakeFormat may therefore
// still return null after a true, for instance when the PNG does not decode or none of the URLs is
// a local file.
bool HasFormat(const QMimeData& mime, UINT format)
{
    switch (format) {
    case CF_UNICODETEXT:
    case CF_TEXT: return HasPlainText(mime);
    case CF_BITMAP:
    case CF_DIB:
    case CF_DIBV5: return mime.hasImage() || mime.hasFormat(kPngMime);
    case CF_HDROP: return mime.hasUrls();
    default: {
        const QString type = MimeOfRegistered(format);
        return !type.isEmpty() && (mime.hasFormat(type) || (type == kPngMime && mime.hasImage()));
    }
    }
}

bool PutBitmap(QMimeData& mime, HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0) return false;
    const int width = int(info.bmWidth);
    const int height = int(info.bmHeight < 0 ? -int64_t(info.bmHeight) : info.bmHeight);
    if (int64_t(width) * height > kMaxBitmapPixels) return false;
    // RGB32 rows are four bytes a pixel without padding, exactly what a 32-bit BI_RGB request
    // delivers, so GetDIBits can write straight into the image.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return false;
    BITMAPINFO rows = {};
    rows.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    rows.bmiHeader.biWidth = width;
    rows.bmiHeader.biHeight = -height;  // top-down, as the image holds its rows
    rows.bmiHeader.biPlanes = 1;
    rows.bmiHeader.biBitCount = 32;
    rows.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int got = GetDIBits(screen, bitmap, 0, UINT(height), image.bits(), &rows, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Fewer rows than asked for counts as failure, so a partly filled picture is not put on mime.
    if (got != height) return false;
    // A device bitmap is opaque whatever its fourth bytes hold.
    mime.setImageData(image.convertToFormat(QImage::Format_ARGB32));
    return true;
}

HBITMAP TakeBitmap(const QMimeData& mime)
{
    const QImage image = ImageOfMime(mime);
    if (image.isNull() || int64_t(image.width()) * image.height() > kMaxBitmapPixels) return nullptr;
    const Pixels pixels = PixelsOf(image);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    // A negative height asks for top-down rows, the order Pixels has. As 32-bit rows need no
    // padding either, one memcpy fills the whole bitmap; a positive height would turn the picture
    // upside down.
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, pixels.words.data(), pixels.words.size() * 4);
    return bitmap;
}

// Returns a copy, so the block can be freed or changed afterwards. A block that cannot be locked,
// or whose size is 0, gives an empty vector.
std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    const size_t size = GlobalSize(block);
    const void* p = GlobalLock(block);
    std::vector<uint8_t> bytes;
    if (p && size) bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(block);
    return bytes;
}

// The block belongs to the caller. Empty data still gets one byte, set to zero, so the result is a
// real block that can be locked, and null is left to mean that the allocation failed.
HGLOBAL MakeBlock(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (size) std::memcpy(p, data, size);
    else static_cast<uint8_t*>(p)[0] = 0;
    GlobalUnlock(block);
    return block;
}

}  // namespace vsclip
