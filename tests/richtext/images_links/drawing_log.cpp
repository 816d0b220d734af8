/*
 * Records a drawing into an enhanced metafile held in memory and reads it back as a list of texts
 * and lines. RecordDrawing runs the callback, closes the metafile and has GDI call ReadRecord for
 * its records in drawing order. A Reader carries the state from one call to the next, so a text or
 * line is stored together with the font or pen, colours and position that the records before it
 * set.
 */
#include "drawing_log.h"

#include <map>

namespace pictures {

namespace {

// The start values match a new device context: black text on opaque white, position at the origin.
// A drawing that leaves them alone records nothing about them.
struct Reader {
    DrawingLog log;
    std::map<DWORD, LOGFONTW> fonts;  // by metafile object index
    std::map<DWORD, LOGPEN> pens;
    LOGFONTW font{};
    LOGPEN pen{};
    COLORREF textColor = 0;
    COLORREF backColor = RGB(255, 255, 255);
    int backMode = OPAQUE;
    POINT position{};
};

// The first call only measures, the second fills. The length is passed in, so no terminator is
// needed in the source or counted in the result; a length of 0 gives an empty string.
std::string Narrow(const wchar_t* text, int length) {
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(bytes > 0 ? bytes : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    Reader& reader = *reinterpret_cast<Reader*>(data);
    switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* create = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            reader.fonts[create->ihFont] = create->elfw.elfLogFont;
            break;
        }
        case EMR_CREATEPEN: {
            const auto* create = reinterpret_cast<const EMRCREATEPEN*>(record);
            reader.pens[create->ihPen] = create->lopn;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD index = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (auto font = reader.fonts.find(index); font != reader.fonts.end()) {
                reader.font = font->second;
            }
            if (auto pen = reader.pens.find(index); pen != reader.pens.end()) {
                reader.pen = pen->second;
            }
            break;
        }
        case EMR_SETTEXTCOLOR:
            reader.textColor = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
            break;
        case EMR_SETBKCOLOR:
            reader.backColor = reinterpret_cast<const EMRSETBKCOLOR*>(record)->crColor;
            break;
        case EMR_SETBKMODE:
            reader.backMode =
                static_cast<int>(reinterpret_cast<const EMRSETBKMODE*>(record)->iMode);
            break;
        case EMR_MOVETOEX: {
            const POINTL to = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
            reader.position = POINT{to.x, to.y};
        } break;
        case EMR_LINETO: {
            const POINTL to = reinterpret_cast<const EMRLINETO*>(record)->ptl;
            // The line starts where the last move or line ended, and then the position moves on. A
            // move to (0,0) and lines to (10,0) and (10,5) give a second line from (10,0).
            reader.log.lines.push_back(DrawnLine{reader.position, POINT{to.x, to.y}, reader.pen});
            reader.position = POINT{to.x, to.y};
            break;
        }
        case EMR_EXTTEXTOUTW: {
            const auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            // The offset counts bytes from the start of the record, so it is added before the cast
            // to wide characters.
            const auto* text = reinterpret_cast<const wchar_t*>(
                reinterpret_cast<const BYTE*>(record) + out->emrtext.offString);
            reader.log.texts.push_back(
                DrawnText{Narrow(text, static_cast<int>(out->emrtext.nChars)),
                          POINT{out->emrtext.ptlReference.x, out->emrtext.ptlReference.y},
                          reader.font, reader.textColor, reader.backColor, reader.backMode});
            break;
        }
        case EMR_EXTTEXTOUTA: {
            const auto* out = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
            const char* text = reinterpret_cast<const char*>(record) + out->emrtext.offString;
            reader.log.texts.push_back(
                DrawnText{std::string(text, out->emrtext.nChars),
                          POINT{out->emrtext.ptlReference.x, out->emrtext.ptlReference.y},
                          reader.font, reader.textColor, reader.backColor, reader.backMode});
            break;
        }
        default:
            break;
    }
    // Zero would end the enumeration at this record.
    return 1;
}

}  // namespace

// The pointer leads into texts, so it holds only while the log lives and the vector is unchanged.
const DrawnText* DrawingLog::Find(const std::string& part) const {
    for (const DrawnText& text : texts) {
        if (text.text.find(part) != std::string::npos) return &text;
    }
    return nullptr;
}

DrawingLog RecordDrawing(const std::function<void(HDC)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    Reader reader;
    // Without a metafile the callback is never run and the log is empty.
    if (dc == nullptr) return reader.log;
    draw(dc);
    // Closing ends the recording and yields the handle that can be enumerated; dc is invalid from
    // here on.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, metafile, &ReadRecord, &reader, nullptr);
    DeleteEnhMetaFile(metafile);
    return reader.log;
}

}  // namespace pictures
