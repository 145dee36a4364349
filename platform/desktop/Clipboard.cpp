#include "platform/desktop/Clipboard.h"

#include "platform/desktop/ClipboardFormats.h"
#include "platform/windowing/WindowCore.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
const char kPngMime[] = "image/png";

struct State {
    std::mutex lock;
    bool open = false;
    std::unique_ptr<QMimeData> pending;  // what Set gathered since Empty
    std::vector<HGLOBAL> handedOut;      // blocks Get made, freed at Close
    std::vector<std::u16string> names;   // registered formats, from 0xC000
};

State& TheState()
{
    static State state;
    return state;
}

std::string RegisteredName(UINT format)
{
    State& s = TheState();
    if (format < kFirstRegistered || format - kFirstRegistered >= s.names.size()) return std::string();
    return CString(s.names[format - kFirstRegistered].c_str()).ToUtf8();
}

QString MimeOfRegistered(UINT format)
{
    const std::string name = RegisteredName(format);
    if (name.empty()) return QString();
    if (QString::fromStdString(name).compare("PNG", Qt::CaseInsensitive) == 0) return kPngMime;
    return "application/x-vistrel-" + QString::fromStdString(name).toLower();
}

// A block's bytes, bounded by the block's size.
std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    const size_t size = GlobalSize(block);
    const void* p = GlobalLock(block);
    std::vector<uint8_t> bytes;
    if (p && size) bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
    GlobalUnlock(block);
    return bytes;
}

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

QImage ImageOf(const vsclip::Pixels& pixels)
{
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.words.data() + size_t(y) * pixels.width, size_t(pixels.width) * 4);
    return image;
}

vsclip::Pixels PixelsOf(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    vsclip::Pixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.words.resize(size_t(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.words.data() + size_t(y) * pixels.width, image.constScanLine(y), size_t(pixels.width) * 4);
    return pixels;
}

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

QImage ClipboardImage(const QMimeData* mime)
{
    if (!mime) return QImage();
    if (mime->hasImage()) return qvariant_cast<QImage>(mime->imageData());
    if (mime->hasFormat(kPngMime)) return QImage::fromData(mime->data(kPngMime), "PNG");
    return QImage();
}

const QMimeData* Current()
{
    VsEnsureToolkit();
    return QGuiApplication::clipboard()->mimeData();
}

void FreeHandedOut(State& s)
{
    for (HGLOBAL block : s.handedOut) GlobalFree(block);
    s.handedOut.clear();
}

}  // namespace

BOOL CClipboard::Open(HWND)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.open) return FALSE;
    s.open = true;
    return TRUE;
}

BOOL CClipboard::Close()
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return FALSE;
    s.open = false;
    FreeHandedOut(s);
    if (s.pending) {
        VsEnsureToolkit();
        QGuiApplication::clipboard()->setMimeData(s.pending.release());
    }
    return TRUE;
}

BOOL CClipboard::Empty()
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return FALSE;
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

HGLOBAL CClipboard::Set(UINT format, HGLOBAL data)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open || !data) return nullptr;
    if (!s.pending) s.pending = std::make_unique<QMimeData>();
    const std::vector<uint8_t> bytes = BlockBytes(data);
    bool taken = true;
    switch (format) {
    case CF_UNICODETEXT:
    case CF_TEXT: {
        const std::u16string text = TextUpToZero(bytes, format == CF_UNICODETEXT);
        s.pending->setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
        break;
    }
    case CF_DIB:
    case CF_DIBV5: {
        vsclip::Pixels pixels;
        taken = vsclip::ReadDib(bytes.data(), bytes.size(), &pixels);
        if (taken) s.pending->setImageData(ImageOf(pixels));
        break;
    }
    case CF_HDROP: {
        std::vector<CString> paths;
        taken = vsclip::ReadDropFiles(bytes.data(), bytes.size(), &paths);
        QList<QUrl> urls;
        for (const CString& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p.ToUtf8())));
        if (taken) s.pending->setUrls(urls);
        break;
    }
    default: {
        const QString mime = MimeOfRegistered(format);
        taken = !mime.isEmpty();
        if (taken) s.pending->setData(mime, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        break;
    }
    }
    if (!taken) return nullptr;
    GlobalFree(data);  // the clipboard owns the block once set
    return data;
}

HGLOBAL CClipboard::Get(UINT format)
{
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open) return nullptr;
    const QMimeData* mime = Current();
    if (!mime) return nullptr;
    HGLOBAL block = nullptr;
    switch (format) {
    case CF_UNICODETEXT: {
        if (!mime->hasText()) break;
        const std::u16string text = mime->text().toStdU16String();
        block = MakeBlock(text.c_str(), (text.size() + 1) * 2);
        break;
    }
    case CF_TEXT: {
        if (!mime->hasText()) break;
        const std::string text = CString(mime->text().toStdU16String().c_str()).ToWindows1252();
        block = MakeBlock(text.c_str(), text.size() + 1);
        break;
    }
    case CF_DIB:
    case CF_DIBV5: {
        const QImage image = ClipboardImage(mime);
        if (image.isNull()) break;
        const std::vector<uint8_t> dib = vsclip::WriteDib(PixelsOf(image), format == CF_DIBV5);
        block = MakeBlock(dib.data(), dib.size());
        break;
    }
    case CF_HDROP: {
        if (!mime->hasUrls()) break;
        std::vector<CString> paths;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) paths.push_back(CString::FromUtf8(url.toLocalFile().toStdString()));
        if (paths.empty()) break;
        const std::vector<uint8_t> drop = vsclip::WriteDropFiles(paths);
        block = MakeBlock(drop.data(), drop.size());
        break;
    }
    default: {
        const QString type = MimeOfRegistered(format);
        if (type.isEmpty()) break;
        QByteArray bytes = mime->data(type);
        if (bytes.isEmpty() && type == kPngMime) {  // an image another program offers another way
            const QImage image = ClipboardImage(mime);
            QBuffer buffer(&bytes);
            if (!image.isNull()) image.save(&buffer, "PNG");
        }
        if (!bytes.isEmpty()) block = MakeBlock(bytes.constData(), size_t(bytes.size()));
        break;
    }
    }
    if (block) s.handedOut.push_back(block);
    return block;
}

BOOL CClipboard::IsFormatAvailable(UINT format)
{
    const QMimeData* mime = Current();
    if (!mime) return FALSE;
    switch (format) {
    case CF_UNICODETEXT:
    case CF_TEXT: return mime->hasText();
    case CF_DIB:
    case CF_DIBV5: return mime->hasImage() || mime->hasFormat(kPngMime);
    case CF_HDROP: return mime->hasUrls();
    default: {
        std::lock_guard<std::mutex> guard(TheState().lock);
        const QString type = MimeOfRegistered(format);
        return !type.isEmpty() && (mime->hasFormat(type) || (type == kPngMime && mime->hasImage()));
    }
    }
}

UINT CClipboard::RegisterFormat(LPCTSTR name)
{
    if (!name || !*name) return 0;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    for (size_t i = 0; i < s.names.size(); ++i)
        if (CString(s.names[i].c_str()).CompareNoCase(name) == 0) return kFirstRegistered + UINT(i);
    if (kFirstRegistered + s.names.size() > kLastRegistered) return 0;
    s.names.push_back(name);
    return kFirstRegistered + UINT(s.names.size() - 1);
}

CString CClipboard::MimeTypeOf(UINT format)
{
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return CString(u"text/plain");
    case CF_DIB:
    case CF_DIBV5: return CString(u"image/png");
    case CF_HDROP: return CString(u"text/uri-list");
    default: {
        std::lock_guard<std::mutex> guard(TheState().lock);
        return CString(MimeOfRegistered(format).toStdU16String().c_str());
    }
    }
}
