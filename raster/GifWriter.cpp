// Writing an 8-bit indexed image as a one-image GIF file.

#include "raster/GifCodec.h"

#include "raster/GifLzwEncoder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A new file beside the target that replaces it only when committed: a
// failed write never leaves a partial file in place of the old one.
class CReplacementFile {
public:
    explicit CReplacementFile(const char* target) : m_target(ResolvedTarget(target)) {}
    ~CReplacementFile()
    {
        if (m_file)
            fclose(m_file);
        if (!m_tempPath.empty())
            unlink(m_tempPath.c_str());
    }
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    FILE* Open()
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = m_target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
            int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return nullptr;
            }
            m_tempPath = candidate;
            struct stat existing;
            if (stat(m_target.c_str(), &existing) == 0)
                fchmod(fd, existing.st_mode & 07777); // an overwritten file keeps its permissions
            m_file = fdopen(fd, "wb");
            if (!m_file)
                close(fd);
            return m_file;
        }
        return nullptr;
    }

    bool Commit()
    {
        FILE* file = m_file;
        m_file = nullptr;
        if (fclose(file) != 0 || rename(m_tempPath.c_str(), m_target.c_str()) != 0)
            return false;
        m_tempPath.clear();
        return true;
    }

private:
    // Writing through a symbolic link replaces the file it points to, not the link.
    static std::string ResolvedTarget(const char* target)
    {
        char resolved[PATH_MAX];
        if (realpath(target, resolved))
            return resolved;
        return target;
    }

    std::string m_target;
    std::string m_tempPath;
    FILE* m_file = nullptr;
};

void Put16(std::vector<BYTE>& out, int value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE((value >> 8) & 0xFF));
}

std::vector<BYTE> Header(int width, int height, int background, int transparent, const int red[256],
                         const int green[256], const int blue[256])
{
    static const char kVersion87[] = "GIF87a";
    static const char kVersion89[] = "GIF89a";
    const char* version = transparent < 0 ? kVersion87 : kVersion89;
    std::vector<BYTE> out(version, version + 6);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0xE7); // global table of 256 entries, 8-bit colour resolution
    out.push_back(BYTE(background));
    out.push_back(0); // aspect ratio
    for (int i = 0; i < 256; ++i) {
        out.push_back(BYTE(red[i]));
        out.push_back(BYTE(green[i]));
        out.push_back(BYTE(blue[i]));
    }
    if (transparent >= 0) {
        const BYTE control[8] = {0x21, 0xF9, 4, 1, 0, 0, BYTE(transparent), 0};
        out.insert(out.end(), control, control + 8);
    }
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0); // no local table, not interlaced
    out.push_back(8); // LZW minimum code size
    return out;
}

} // namespace

int WriteGif(GifDecodeState* state, const BYTE* indices, const char* path, int width, int height, int background,
             int transparent, const int red[256], const int green[256], const int blue[256])
{
    state->error = GIF_OK;
    if (!path || !*path) {
        state->error = GIF_CANNOT_OPEN;
        return 0;
    }
    size_t pixelCount = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || (pixelCount > 0 && !indices) || !red ||
        !green || !blue) {
        state->error = GIF_WRITE_ERROR;
        return 0;
    }

    CReplacementFile target(path);
    FILE* file = target.Open();
    if (!file) {
        state->error = GIF_CANNOT_OPEN;
        return 0;
    }

    std::vector<BYTE> header = Header(width, height, background, transparent, red, green, blue);
    bool written = fwrite(header.data(), 1, header.size(), file) == header.size();
    if (written) {
        CGifLzwEncoder encoder(file);
        written = encoder.Compress(indices, pixelCount);
    }
    static const BYTE kTrailer[2] = {0, 0x3B}; // block terminator, trailer
    written = written && fwrite(kTrailer, 1, 2, file) == 2;
    if (!written || !target.Commit()) {
        state->error = GIF_WRITE_ERROR;
        return 0;
    }
    return 1;
}
