#pragma once
// Effect-graph files (".nodfx"): a header that describes the effect to a host
// (thumbnail, name, description, the colours and box of the effect as one
// node, help text), the published parameters, the graph section and the
// texture block that carries the pictures the image inputs read. Two layouts:
// the current one (magic 333888), read and written, and the older one
// (333555), read only. One routine per record serves both directions, so each
// reader consumes exactly what its writer produces.
//
// Readers bound every count by the bytes left; damage raises the archive
// exception. LoadNodfxFile turns that into a failed load and a clean graph.

#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/String.h"

#include <string>

class CArchive;
class CFile;

namespace torvane {

class CGraphMaster;
class CGraphParameter;

struct NodfxHeader {
    CString m_name;
    CString m_description;
    int m_color1 = 0;
    int m_color2 = 0;
    int m_boxWidth = 0;
    int m_boxHeight = 0;
    CQuickBitmap m_thumbnail;
    CString m_helpText; // unscrambled
};

constexpr int kNodfxMagic = 333888;
constexpr int kNodfxMagicV1 = 333555;
// The text of the box shown for a file that is not an effect-graph file.
extern const char16_t* const kNodfxNotCompatibleText;

// Loading: both layouts; 1 when the file was read, 0 when its magic is
// neither (nothing past the magic is read, the graph, list and header keep
// what they held, and on the UI thread the box says so). Storing: the current
// layout; storeTextures 1 writes the texture block. Returns 1.
int SerializeNodfxFile(CArchive& ar, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header,
                       int storeTextures);
// The older layout after its magic.
void ReadNodfxFileV1(CArchive& ar, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header);

// Each published entry goes to ExportParam of the node it is bound to, so
// node classes refresh the entries they publish.
void ExportPublishedParams(CGraphMaster& graph, CGraphParameter& published);

enum class NodfxLoad { loaded, refused, damaged };
// A whole file through a loading archive. A damaged file leaves graph as a
// fresh default graph, published empty and header cleared, never half-read.
NodfxLoad LoadNodfxFile(CFile& file, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header);

// Each byte through a fixed table that is its own inverse; the same call
// scrambles and unscrambles.
std::string ScrambleHelpText(const std::string& text);
// The help text as stored: narrowed to Windows-1252, scrambled, widened again.
void SerializeHelpText(CArchive& ar, CString& helpText);

// The texture block (NodfxTextures.cpp). Storing gathers the pictures of
// every image input, embedded graphs included; loading writes each picture
// into the user's Textures folder and points the image inputs at it.
void SerializeTextureBlock(CArchive& ar, CGraphMaster& graph);
// The file name a stored texture path is saved under in the Textures folder
// ("E_<name>.jpg"); empty for a name that must not be written (empty, ".",
// "..", control characters).
CString TextureFileName(const CString& storedPath);

} // namespace torvane
