// The file routine of effect-graph files, both layouts, and the help-text
// scrambling.

#include "engine/NodfxFile.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/ImageRecord.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/WindowApi.h"

#include <exception>

namespace torvane {

const char16_t* const kNodfxNotCompatibleText = u"Error\nThis is not Zazovur Izuvuz compatible file.";

namespace {

// The help-text table: entry b is b XOR 0xA5, so table[table[b]] == b for
// every byte and a text scrambled twice is the text again. Files written by
// other builds that used another table read back as other bytes, which only
// garbles help text that nothing here interprets.
const unsigned char kHelpTextTable[256] = {
    0xA5, 0xA4, 0xA7, 0xA6, 0xA1, 0xA0, 0xA3, 0xA2, 0xAD, 0xAC, 0xAF, 0xAE, 0xA9, 0xA8, 0xAB, 0xAA,
    0xB5, 0xB4, 0xB7, 0xB6, 0xB1, 0xB0, 0xB3, 0xB2, 0xBD, 0xBC, 0xBF, 0xBE, 0xB9, 0xB8, 0xBB, 0xBA,
    0x85, 0x84, 0x87, 0x86, 0x81, 0x80, 0x83, 0x82, 0x8D, 0x8C, 0x8F, 0x8E, 0x89, 0x88, 0x8B, 0x8A,
    0x95, 0x94, 0x97, 0x96, 0x91, 0x90, 0x93, 0x92, 0x9D, 0x9C, 0x9F, 0x9E, 0x99, 0x98, 0x9B, 0x9A,
    0xE5, 0xE4, 0xE7, 0xE6, 0xE1, 0xE0, 0xE3, 0xE2, 0xED, 0xEC, 0xEF, 0xEE, 0xE9, 0xE8, 0xEB, 0xEA,
    0xF5, 0xF4, 0xF7, 0xF6, 0xF1, 0xF0, 0xF3, 0xF2, 0xFD, 0xFC, 0xFF, 0xFE, 0xF9, 0xF8, 0xFB, 0xFA,
    0xC5, 0xC4, 0xC7, 0xC6, 0xC1, 0xC0, 0xC3, 0xC2, 0xCD, 0xCC, 0xCF, 0xCE, 0xC9, 0xC8, 0xCB, 0xCA,
    0xD5, 0xD4, 0xD7, 0xD6, 0xD1, 0xD0, 0xD3, 0xD2, 0xDD, 0xDC, 0xDF, 0xDE, 0xD9, 0xD8, 0xDB, 0xDA,
    0x25, 0x24, 0x27, 0x26, 0x21, 0x20, 0x23, 0x22, 0x2D, 0x2C, 0x2F, 0x2E, 0x29, 0x28, 0x2B, 0x2A,
    0x35, 0x34, 0x37, 0x36, 0x31, 0x30, 0x33, 0x32, 0x3D, 0x3C, 0x3F, 0x3E, 0x39, 0x38, 0x3B, 0x3A,
    0x05, 0x04, 0x07, 0x06, 0x01, 0x00, 0x03, 0x02, 0x0D, 0x0C, 0x0F, 0x0E, 0x09, 0x08, 0x0B, 0x0A,
    0x15, 0x14, 0x17, 0x16, 0x11, 0x10, 0x13, 0x12, 0x1D, 0x1C, 0x1F, 0x1E, 0x19, 0x18, 0x1B, 0x1A,
    0x65, 0x64, 0x67, 0x66, 0x61, 0x60, 0x63, 0x62, 0x6D, 0x6C, 0x6F, 0x6E, 0x69, 0x68, 0x6B, 0x6A,
    0x75, 0x74, 0x77, 0x76, 0x71, 0x70, 0x73, 0x72, 0x7D, 0x7C, 0x7F, 0x7E, 0x79, 0x78, 0x7B, 0x7A,
    0x45, 0x44, 0x47, 0x46, 0x41, 0x40, 0x43, 0x42, 0x4D, 0x4C, 0x4F, 0x4E, 0x49, 0x48, 0x4B, 0x4A,
    0x55, 0x54, 0x57, 0x56, 0x51, 0x50, 0x53, 0x52, 0x5D, 0x5C, 0x5F, 0x5E, 0x59, 0x58, 0x5B, 0x5A,
};

// The order of the fields is the file format, and both branches have to list them alike. A field
// added to one branch alone would shift everything read after it.
void SerializeHeaderBox(CArchive& ar, NodfxHeader& header)
{
    if (ar.IsStoring())
        ar << header.m_name << header.m_description << header.m_color1 << header.m_color2 << header.m_boxWidth
           << header.m_boxHeight;
    else
        ar >> header.m_name >> header.m_description >> header.m_color1 >> header.m_color2 >> header.m_boxWidth >>
            header.m_boxHeight;
}

// has thumbnail, then the image record when there is one.
void SerializeThumbnail(CArchive& ar, NodfxHeader& header)
{
    // When loading, this first value is overwritten by the flag from the file, so only the stored
    // flag decides whether an image record follows. When storing, a header without a valid
    // thumbnail writes a single 0.
    int hasThumbnail = header.m_thumbnail.IsValid() ? 1 : 0;
    if (ar.IsStoring())
        ar << hasThumbnail;
    else
        ar >> hasThumbnail;
    if (hasThumbnail)
        SerializeImageRecord(ar, header.m_thumbnail);
}

// Puts each field back to its default, for LoadNodfxFile to undo a header that was partly filled
// when the damage showed.
void ClearHeader(NodfxHeader& header)
{
    header.m_name.Empty();
    header.m_description.Empty();
    header.m_color1 = header.m_color2 = header.m_boxWidth = header.m_boxHeight = 0;
    header.m_thumbnail.Free();
    header.m_helpText.Empty();
}

} // namespace

void ExportPublishedParams(CGraphMaster& graph, CGraphParameter& published)
{
    // Entry i is tied to a node by id and to one of that node's parameters by index. An entry
    // whose node is not in the graph is skipped, so the graph must be loaded before this runs.
    for (int i = 0; i < published.GetCount(); ++i) {
        CGraphNode* node = graph.FindNode(published.GetBoundNode(i));
        CGraphParamItem* entry = published.GetEntry(i);
        if (node && entry)
            node->ExportParam(published.GetBoundIndex(i), entry);
    }
}

std::string ScrambleHelpText(const std::string& text)
{
    std::string out(text);
    // The cast to unsigned char matters where char is signed: a byte above 0x7F would otherwise
    // give a negative index into the table.
    for (char& c : out)
        c = static_cast<char>(kHelpTextTable[static_cast<unsigned char>(c)]);
    return out;
}

void SerializeHelpText(CArchive& ar, CString& helpText)
{
    // The table works on single bytes, so the text is narrowed first and each scrambled byte
    // becomes one character again. Characters that Windows-1252 lacks cannot survive this trip.
    const auto scramble = [](const CString& text) {
        return CString::FromWindows1252(ScrambleHelpText(text.ToWindows1252()));
    };
    if (ar.IsStoring()) {
        ar << scramble(helpText);
        return;
    }
    CString stored;
    ar >> stored;
    helpText = scramble(stored);
}

int SerializeNodfxFile(CArchive& ar, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header,
                       int storeTextures)
{
    // The write order here is the current layout, and the loading half below must read in the same
    // order. The texture flag is written as 0 or 1 whatever nonzero value the caller passes, and a
    // plain 0 closes the file.
    if (ar.IsStoring()) {
        ar << kNodfxMagic;
        SerializeThumbnail(ar, header);
        SerializeHeaderBox(ar, header);
        SerializeHelpText(ar, header.m_helpText);
        published.SerializePublished(ar);
        graph.Serialize(ar, 0);
        ar << (storeTextures ? 1 : 0);
        if (storeTextures)
            SerializeTextureBlock(ar, graph);
        ar << 0;
        return 1;
    }

    int magic = 0;
    ar >> magic;
    // The magic alone selects the layout. 333555 goes to the older reader, 333888 continues below,
    // and another value ends the load before the graph, list or header is touched.
    if (magic == kNodfxMagicV1) {
        ReadNodfxFileV1(ar, graph, published, header);
        return 1;
    }
    if (magic != kNodfxMagic) {
        // Only the UI thread can show a box; elsewhere the load just fails.
        if (VsIsUiThread())
            AfxMessageBox(kNodfxNotCompatibleText, MB_OK);
        return 0;
    }
    SerializeThumbnail(ar, header);
    SerializeHeaderBox(ar, header);
    SerializeHelpText(ar, header.m_helpText);
    published.SerializePublished(ar);
    graph.Serialize(ar, 0);
    // Both calls need loaded nodes, and the export also needs the published list, so they come
    // after the two sections have been read.
    graph.CopyThumbnailToParamsNodes(&header.m_thumbnail);
    ExportPublishedParams(graph, published);
    int hasTextures = 0;
    // The texture block comes after the graph because loading it redirects the paths of image
    // inputs that must already exist.
    ar >> hasTextures;
    if (hasTextures)
        SerializeTextureBlock(ar, graph);
    // The closing value is read but not compared with 0; reading it makes a file cut short at this
    // point fail like other damage.
    int end = 0;
    ar >> end;
    return 1;
}

void ReadNodfxFileV1(CArchive& ar, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header)
{
    // Here the thumbnail follows the graph instead of leading the file, and no texture flag or
    // block is read. The records themselves go through the same routines as in the current layout.
    SerializeHeaderBox(ar, header);
    SerializeHelpText(ar, header.m_helpText);
    published.SerializePublished(ar);
    graph.Serialize(ar, 0);
    SerializeThumbnail(ar, header);
    int end = 0;
    ar >> end;
}

NodfxLoad LoadNodfxFile(CFile& file, CGraphMaster& graph, CGraphParameter& published, NodfxHeader& header)
{
    bool damaged = false;
    int read = 0;
    try {
        // The archive lives inside the try block, so it is gone before the handlers and the
        // cleanup run. The last argument, 0, has no effect when loading.
        CArchive ar(&file, CArchive::load, 4096);
        read = SerializeNodfxFile(ar, graph, published, header, 0);
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers, so the handler has to release the object
        // itself.
        e->Delete();
        damaged = true;
    } catch (const std::exception&) {
        damaged = true;
    }
    // A result of 0 without an exception means the magic was refused and nothing was changed, so
    // no cleanup is needed. Only an exception leads to the reset below.
    if (!damaged)
        return read ? NodfxLoad::loaded : NodfxLoad::refused;
    graph.ClearGraph();
    published.RemoveAll();
    ClearHeader(header);
    return NodfxLoad::damaged;
}

} // namespace torvane
