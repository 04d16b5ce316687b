/*
 * Runs one headless office for the helper and exposes its workbook through the calls the protocol
 * needs. start() launches the office process, connects over its private pipe and keeps the
 * component context and desktop; open() or createWorkbook() sets the one current document that the
 * sheet, range, save and close calls then work on. Office failures become SessionError with a
 * short kind such as "died", "damaged" or "notworkbook", and quit() closes the document, asks the
 * office to end and then has the process ended and its leftovers removed.
 */
#include "OfficeSession.h"

#include "LoadInteraction.h"
#include "PackageCheck.h"

#include <rtl/ref.hxx>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using rtl::OString;
using rtl::OStringToOUString;
using rtl::OUString;
using rtl::OUStringToOString;

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace {

// Strings cross the helper as UTF-8; u and s8 convert to and from the office's UTF-16 strings.
OUString u(const std::string& s)
{
    return OStringToOUString(OString(s.c_str(), s.size()), RTL_TEXTENCODING_UTF8);
}

std::string s8(const OUString& s)
{
    const OString o = OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(o.getStr(), o.getLength());
}

// A path that cannot be turned into a file URL is reported as a missing file.
OUString fileUrl(const std::string& path)
{
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(u(path), url) != osl::FileBase::E_None)
        throw SessionError("missing", path);
    return url;
}

beans::PropertyValue property(const char* name, const Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// A relative path is joined to the current folder; if that folder cannot be read, the path is
// returned unchanged.
std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return path;
    return std::string(buf) + "/" + path;
}

// A dot before the last slash belongs to a folder, so "dir.v2/book" has no extension; "Book.XLSX"
// gives "xlsx".
std::string extensionOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Used only when the document names no filter, or for saveAs; any other extension, or none, is
// written as the older Excel format.
std::string filterForExtension(const std::string& path)
{
    const std::string ext = extensionOf(path);
    if (ext == "xlsx")
        return "Calc MS Excel 2007 XML";
    if (ext == "ods")
        return "calc8";
    return "MS Excel 97";
}

// Formats of workbooks proper, as opposed to text, web pages and the like that the office
// would also turn into a sheet.
bool isWorkbookFormat(const std::string& filter)
{
    static const char* const formats[] = { "MS Excel 97", "MS Excel 95", "MS Excel 5.0/95", "MS Excel 4.0",
        "MS Excel 2003 XML", "Calc MS Excel 2007 XML", "Calc MS Excel 2007 VBA XML", "Calc Office Open XML",
        "Calc MS Excel 2007 XML Template", "MS Excel 97 Vorlage/Template", "calc8", "calc8_template",
        "StarOffice XML (Calc)", "calc_StarOffice_XML_Calc_Template", "Gnumeric Excel 2003 XML",
        "calc_Gnumeric", "MS Excel 2003 XML Orcus" };
    for (const char* f : formats)
        if (filter == f)
            return true;
    // Written to stderr because stdout carries the protocol.
    std::fprintf(stderr, "vellumpix-office: refused format %s\n", filter.c_str());
    return false;
}

} // namespace

// Any failure after the process started ends it at once with finish(0), so a failed start never
// leaves an office running.
void OfficeSession::start(const std::string& profileDir, int limitMilliseconds)
{
    std::string error;
    if (!m_process.start(profileDir, error))
        throw SessionError(m_process.errorKind(), error);
    try {
        // the plain bootstrap finds no type library outside the office's own folder
        setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VELLUMPIX_OFFICE_PROGRAM_DIR "/fundamentalrc", 1);
        Reference<uno::XComponentContext> local
            = cppu::defaultBootstrap_InitialComponentContext("file://" VELLUMPIX_OFFICE_PROGRAM_DIR "/unorc");
        Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        // The same pipe name the office was told to accept in OfficeProcess::spawn.
        const OUString url = u("uno:pipe,name=" + m_process.pipeName() + ";urp;StarOffice.ComponentContext");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
        // At most two restarts: restarts++ < 2 holds for the first and second attempt only. The
        // single deadline covers all of them.
        int restarts = 0;
        for (;;) {
            try {
                m_context.set(resolver->resolve(url), UNO_QUERY_THROW);
                break;
            } catch (const connection::NoConnectException&) { }
            // Checked only after a refused connection, so an office that ends is told apart from
            // one that is still starting.
            if (!m_process.running()) {
                // a new profile makes the office end once and ask to be started again
                if (m_process.wantsRestart() && restarts++ < 2 && m_process.restart(error))
                    continue;
                throw SessionError("start", "the office ended while starting");
            }
            // Polled every 25 ms until the connection succeeds, the office ends, or the deadline
            // passes.
            if (std::chrono::steady_clock::now() > deadline)
                throw SessionError("start", "the office did not start in time");
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        m_desktop = frame::Desktop::create(m_context);
    } catch (const SessionError&) {
        m_process.finish(0);
        throw;
    } catch (const uno::Exception& e) {
        m_process.finish(0);
        throw SessionError("start", "the office could not be reached: " + s8(e.Message));
    }
}

void OfficeSession::open(const std::string& path)
{
    // Checks run in order: a regular file, readable, not empty; each gives its own kind, and all
    // of them come before any office call.
    const std::string full = absolutePath(path);
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw SessionError("missing", full);
    if (access(full.c_str(), R_OK) != 0)
        throw SessionError("unreadable", full);
    if (st.st_size == 0) // the office would take it for a new, empty workbook
        throw SessionError("notworkbook", full);
    // The previous document is closed before loading, so a failed open leaves no workbook open at
    // all.
    if (m_document.is())
        closeWithoutSaving();
    rtl::Reference<LoadInteraction> questions = new LoadInteraction;
    Sequence<beans::PropertyValue> props(5);
    props[0] = property("Hidden", Any(true));
    props[1] = property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE));
    props[2] = property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE));
    // a damaged file is refused, never patched up into part of a catalogue
    props[3] = property("RepairPackage", Any(false));
    props[4] = property("InteractionHandler", Any(Reference<task::XInteractionHandler>(questions.get())));
    // Noted before loading, so the lock file the office makes is known even if it is killed during
    // the load.
    m_process.noteWorkbook(full);
    Reference<lang::XComponent> doc;
    bool connectionLost = false;
    try {
        const OUString url = fileUrl(full);
        // Checked before the office sees the file, so a damaged package is told as damaged rather
        // than loaded.
        if (!PackageCheck::xmlPartsWhole(m_context, full, url))
            throw SessionError("damaged", full);
        Reference<frame::XComponentLoader> loader(m_desktop, UNO_QUERY_THROW);
        doc = loader->loadComponentFromURL(url, "_blank", 0, props);
    } catch (const uno::RuntimeException&) {
        connectionLost = true; // also what a killed office looks like from here
    } catch (const uno::Exception&) { }
    // The kinds are chosen in order: an ended office first, then a broken package the office asked
    // about, then anything else as not a workbook.
    if (!doc.is()) {
        if (officeGone(connectionLost))
            throw SessionError("died", full);
        if (questions->packageBroken())
            throw SessionError("damaged", full);
        throw SessionError("notworkbook", full);
    }
    Reference<sheet::XSpreadsheetDocument> sheets(doc, uno::UNO_QUERY);
    // Loaded but not a spreadsheet, e.g. a text document: it is closed again before the refusal.
    if (!sheets.is()) {
        m_document = doc;
        closeWithoutSaving();
        throw SessionError("notworkbook", full);
    }
    m_document = doc;
    if (!isWorkbookFormat(documentFilter())) {
        // the office reads any file as text; a catalogue workbook must be a real one
        closeWithoutSaving();
        throw SessionError("notworkbook", full);
    }
    // Set last, so on every refusal m_path stays empty and save() refuses.
    m_path = full;
}

// With connectionLost false the deadline is now, so a running office is judged alive after one
// check; after a lost connection it is polled every 20 ms for up to 5 seconds.
bool OfficeSession::officeGone(bool connectionLost)
{
    // the connection drops a moment before the office's end can be seen
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connectionLost ? 5 : 0);
    while (m_process.running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Empty when the document's arguments carry no FilterName string.
std::string OfficeSession::documentFilter()
{
    Reference<frame::XModel> model(m_document, UNO_QUERY_THROW);
    const Sequence<beans::PropertyValue> args = model->getArgs();
    for (const beans::PropertyValue& p : args) {
        OUString name;
        if (p.Name == "FilterName" && (p.Value >>= name))
            return s8(name);
    }
    return {};
}

// m_path is cleared, so such a workbook can only be written through saveAs.
void OfficeSession::createWorkbook()
{
    Sequence<beans::PropertyValue> props(1);
    props[0] = property("Hidden", Any(true));
    Reference<frame::XComponentLoader> loader(m_desktop, UNO_QUERY_THROW);
    m_document = loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, props);
    if (!m_document.is())
        throw SessionError("other", "no new workbook could be made");
    m_path.clear();
}

// Sheets are counted from 1 on the wire; sheet 1 is index 0, and 0 or more than the count throws
// "nosheet".
Reference<sheet::XSpreadsheet> OfficeSession::sheetAt(int sheet)
{
    if (!m_document.is())
        throw SessionError("noworkbook", "no workbook is open");
    Reference<sheet::XSpreadsheetDocument> doc(m_document, UNO_QUERY_THROW);
    Reference<container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    if (sheet < 1 || sheet > sheets->getCount())
        throw SessionError("nosheet", std::to_string(sheet));
    return Reference<sheet::XSpreadsheet>(sheets->getByIndex(sheet - 1), UNO_QUERY_THROW);
}

int OfficeSession::worksheetCount()
{
    if (!m_document.is())
        throw SessionError("noworkbook", "no workbook is open");
    Reference<sheet::XSpreadsheetDocument> doc(m_document, UNO_QUERY_THROW);
    Reference<container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    return sheets->getCount();
}

std::string OfficeSession::worksheetName(int sheet)
{
    Reference<container::XNamed> named(sheetAt(sheet), UNO_QUERY_THROW);
    return s8(named->getName());
}

void OfficeSession::renameWorksheet(int sheet, const std::string& name)
{
    Reference<container::XNamed> named(sheetAt(sheet), UNO_QUERY_THROW);
    named->setName(u(name));
}

// Example: names {a, b} on three sheets renames sheets 1 and 2 and removes the third; on one sheet
// it renames sheet 1 and inserts b at index 1.
void OfficeSession::ensureWorksheets(const std::vector<std::string>& names)
{
    Reference<sheet::XSpreadsheetDocument> doc(m_document, UNO_QUERY_THROW);
    Reference<sheet::XSpreadsheets> sheets = doc->getSheets();
    for (size_t i = 0; i < names.size(); ++i) {
        if (int(i) < worksheetCount())
            renameWorksheet(int(i) + 1, names[i]);
        else
            sheets->insertNewByName(u(names[i]), short(i));
    }
    // Removes from the last sheet backwards until the count matches.
    while (worksheetCount() > int(names.size()))
        sheets->removeByName(u(worksheetName(worksheetCount())));
}

UsedArea OfficeSession::usedRange(int sheet)
{
    Reference<sheet::XSpreadsheet> s = sheetAt(sheet);
    Reference<sheet::XUsedAreaCursor> cursor(s->createCursor(), UNO_QUERY_THROW);
    cursor->gotoStartOfUsedArea(false);
    cursor->gotoEndOfUsedArea(true);
    const table::CellRangeAddress a
        = Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    // The office's addresses start at 0 and are inclusive; StartRow 2, EndRow 4 becomes top 3 and
    // 3 rows.
    return { a.StartRow + 1, a.StartColumn + 1, a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1 };
}

namespace {
// The office writes a format's keywords in the format's own language ("常规" for General
// under a Chinese desktop, "JJJJ" for the year under a German one); the tool reads the
// English codes, so a code in another language is converted first. A code that cannot be
// converted is passed on as it is and then shows the plain value.
OUString englishFormatCode(const Reference<util::XNumberFormats>& formats,
    const Reference<beans::XPropertySet>& format, const OUString& code)
{
    // On any office exception the original code is returned unchanged.
    try {
        lang::Locale locale;
        format->getPropertyValue("Locale") >>= locale;
        if (locale.Language == "en" || code.isEmpty())
            return code;
        const lang::Locale english(OUString("en"), OUString("US"), OUString());
        // The converted code is added to the document's format table, and its key is then used to
        // read the English string back.
        const sal_Int32 key = formats->addNewConverted(code, locale, english);
        OUString converted;
        if (const Reference<beans::XPropertySet> target = formats->getByKey(key); target.is())
            target->getPropertyValue("FormatString") >>= converted;
        // An empty conversion falls back to the original code.
        return converted.isEmpty() ? code : converted;
    } catch (const uno::Exception&) {
        return code;
    }
}
} // namespace

// Groups cells of the range by number format and returns one entry per distinct format that is not
// General, with rectangles relative to the range; no entries when the range or document lacks the
// needed interfaces.
std::vector<wire::FormatRanges> OfficeSession::readFormats(
    const Reference<table::XCellRange>& range, int top, int left)
{
    std::vector<wire::FormatRanges> out;
    Reference<sheet::XUniqueCellFormatRangesSupplier> unique(range, uno::UNO_QUERY);
    Reference<util::XNumberFormatsSupplier> supplier(m_document, uno::UNO_QUERY);
    if (!unique.is() || !supplier.is())
        return out;
    const Reference<util::XNumberFormats> numberFormats = supplier->getNumberFormats();
    const Reference<container::XIndexAccess> groups = unique->getUniqueCellFormatRanges();
    // Several groups may share one number format key; the map merges their rectangles into a
    // single entry and looks each key up only once.
    std::map<sal_Int32, size_t> byKey; // format key -> entry of out, or npos for General
    for (sal_Int32 g = 0; g < groups->getCount(); ++g) {
        Reference<sheet::XSheetCellRanges> ranges(groups->getByIndex(g), uno::UNO_QUERY);
        Reference<beans::XPropertySet> props(ranges, uno::UNO_QUERY);
        if (!ranges.is() || !props.is())
            continue;
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        auto known = byKey.find(key);
        if (known == byKey.end()) {
            size_t entry = std::string::npos;
            const Reference<beans::XPropertySet> format = numberFormats->getByKey(key);
            OUString code;
            sal_Int16 type = 0;
            if (format.is()) {
                format->getPropertyValue("FormatString") >>= code;
                format->getPropertyValue("Type") >>= type;
                code = englishFormatCode(numberFormats, format, code);
            }
            // An empty code, General or Standard marks the key with npos, so its cells are left
            // out of the result.
            if (!code.isEmpty() && !code.equalsIgnoreAsciiCase("General")
                && !code.equalsIgnoreAsciiCase("Standard")) {
                entry = out.size();
                out.push_back({ s8(code), type, {} });
            }
            known = byKey.emplace(key, entry).first;
        }
        if (known->second == std::string::npos)
            continue;
        for (const table::CellRangeAddress& a : ranges->getRangeAddresses()) {
            std::vector<int>& r = out[known->second].rectangles;
            // Converted to rows counted from 1 within the range: with top 5, office row 6 (sheet
            // row 7) gives 6 - 4 + 1 = 3.
            r.insert(r.end(),
                { a.StartRow - (top - 1) + 1, a.StartColumn - (left - 1) + 1, a.EndRow - (top - 1) + 1,
                    a.EndColumn - (left - 1) + 1 });
        }
    }
    return out;
}

std::vector<std::vector<wire::Cell>> OfficeSession::readRange(
    int sheet, int top, int left, int rows, int columns, std::vector<wire::FormatRanges>& formats)
{
    std::vector<std::vector<wire::Cell>> out;
    // The sheet is checked first, so a bad sheet number throws even for an empty range.
    Reference<sheet::XSpreadsheet> s = sheetAt(sheet);
    if (rows <= 0 || columns <= 0)
        return out;
    if (top < 1 || left < 1)
        throw SessionError("range", "a cell outside the worksheet");
    Reference<table::XCellRange> range;
    try {
        // Example: top 1, left 1, 2 rows, 3 columns asks for columns 0 to 2 and rows 0 to 1.
        range = s->getCellRangeByPosition(left - 1, top - 1, left + columns - 2, top + rows - 2);
    } catch (const lang::IndexOutOfBoundsException&) {
        throw SessionError("range", "a cell outside the worksheet");
    }
    const Sequence<Sequence<Any>> data
        = Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    // a formula's empty text and a cell with nothing in it look alike in the data array
    const Sequence<table::CellRangeAddress> empties
        = Reference<sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)->queryEmptyCells()->getRangeAddresses();
    // Every cell starts Empty; values of any type other than number or text, and empty text, stay
    // Empty.
    out.assign(rows, std::vector<wire::Cell>(columns));
    // Both bounds are checked, so a data array shorter than asked for leaves the missing cells
    // Empty.
    for (int r = 0; r < rows && r < data.getLength(); ++r) {
        const Sequence<Any>& row = data[r];
        for (int c = 0; c < columns && c < row.getLength(); ++c) {
            const Any& v = row[c];
            wire::Cell& cell = out[r][c];
            if (v.getValueTypeClass() == uno::TypeClass_DOUBLE) {
                cell.kind = wire::Cell::Kind::Number;
                v >>= cell.number;
            } else if (v.getValueTypeClass() == uno::TypeClass_STRING) {
                OUString text;
                v >>= text;
                if (!text.isEmpty()) {
                    cell.kind = wire::Cell::Kind::Text;
                    cell.text = s8(text);
                }
            }
        }
    }
    // Every cell the office reports as empty is reset, whatever the data array gave for it; the
    // bounds check drops any part outside the range.
    for (const table::CellRangeAddress& e : empties) {
        for (int r = e.StartRow - (top - 1); r <= e.EndRow - (top - 1); ++r)
            for (int c = e.StartColumn - (left - 1); c <= e.EndColumn - (left - 1); ++c)
                if (r >= 0 && r < rows && c >= 0 && c < columns)
                    out[r][c] = wire::Cell();
    }
    formats = readFormats(range, top, left);
    return out;
}

void OfficeSession::writeRange(
    int sheet, int top, int left, const std::vector<std::vector<wire::Cell>>& cells)
{
    Reference<sheet::XSpreadsheet> s = sheetAt(sheet);
    // The width is taken from the first row; no rows or an empty first row writes nothing, after
    // the sheet was checked.
    const int rows = int(cells.size());
    const int columns = rows ? int(cells[0].size()) : 0;
    if (rows == 0 || columns == 0)
        return;
    if (top < 1 || left < 1)
        throw SessionError("range", "a cell outside the worksheet");
    Sequence<Sequence<Any>> data(rows);
    for (int r = 0; r < rows; ++r) {
        // Every row is checked before setDataArray, so rows of unequal length write nothing at
        // all.
        if (int(cells[r].size()) != columns)
            throw SessionError("protocol", "the rows written differ in length");
        Sequence<Any> row(columns);
        for (int c = 0; c < columns; ++c) {
            const wire::Cell& cell = cells[r][c];
            if (cell.kind == wire::Cell::Kind::Number)
                row[c] <<= cell.number;
            else if (cell.kind == wire::Cell::Kind::Text)
                row[c] <<= u(cell.text);
            // an empty Any empties the cell
        }
        data[r] = row;
    }
    Reference<table::XCellRange> range;
    try {
        range = s->getCellRangeByPosition(left - 1, top - 1, left + columns - 2, top + rows - 2);
    } catch (const lang::IndexOutOfBoundsException&) {
        throw SessionError("range", "a cell outside the worksheet");
    }
    Reference<sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
}

void OfficeSession::unhideAll(int sheet)
{
    Reference<table::XColumnRowRange> s(sheetAt(sheet), UNO_QUERY_THROW);
    // set on the whole collection: one call, not one per row
    Reference<beans::XPropertySet>(s->getRows(), UNO_QUERY_THROW)->setPropertyValue("IsVisible", Any(true));
    Reference<beans::XPropertySet>(s->getColumns(), UNO_QUERY_THROW)
        ->setPropertyValue("IsVisible", Any(true));
}

void OfficeSession::save()
{
    if (!m_document.is() || m_path.empty())
        throw SessionError("noworkbook", "no workbook is open");
    // The filter the workbook was loaded with is kept; only when none is known is it guessed from
    // the extension.
    std::string filter = documentFilter();
    if (filter.empty())
        filter = filterForExtension(m_path);
    struct stat st;
    // the write bits count for every user, root included
    if (access(m_path.c_str(), W_OK) != 0 || (stat(m_path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0))
        throw SessionError("readonly", m_path);
    // The write check runs before anything is stored, so a refused save leaves no temporary file.
    storeAtomically(m_path, filter);
}

void OfficeSession::saveAs(const std::string& path)
{
    if (!m_document.is())
        throw SessionError("noworkbook", "no workbook is open");
    const std::string full = absolutePath(path);
    // The filter always follows the new path's extension, not the format the workbook was loaded
    // in.
    storeAtomically(full, filterForExtension(full));
}

void OfficeSession::storeAtomically(const std::string& path, const std::string& filter)
{
    // written beside the file and renamed over it, so the file is never left half written
    const size_t slash = path.rfind('/');
    // Example: "/d/book.xlsx" is written to "/d/.~book.xlsx.<pid>.tmp" in the same folder, so the
    // rename stays on one file system.
    const std::string temp
        = path.substr(0, slash + 1) + ".~" + path.substr(slash + 1) + "." + std::to_string(getpid()) + ".tmp";
    Sequence<beans::PropertyValue> props(2);
    props[0] = property("FilterName", Any(u(filter)));
    props[1] = property("Overwrite", Any(true));
    try {
        Reference<frame::XStorable>(m_document, UNO_QUERY_THROW)->storeToURL(fileUrl(temp), props);
    } catch (const uno::Exception&) {
        ::remove(temp.c_str());
        throw SessionError("writefailed", path);
    }
    struct stat st;
    // The existing file's permission bits are copied, so the rename keeps them; a new file keeps
    // the mode it was written with.
    if (stat(path.c_str(), &st) == 0)
        chmod(temp.c_str(), st.st_mode & 07777);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::remove(temp.c_str());
        throw SessionError("writefailed", path);
    }
}

// The members are cleared before closing, so even when closing fails the session holds no document
// and exceptions from the office are swallowed.
void OfficeSession::closeWithoutSaving()
{
    if (!m_document.is())
        throw SessionError("noworkbook", "no workbook is open");
    Reference<lang::XComponent> doc = m_document;
    m_document.clear();
    m_path.clear();
    try {
        Reference<util::XModifiable> modifiable(doc, uno::UNO_QUERY);
        // Marked unmodified so that the close does not stop over unsaved changes.
        if (modifiable.is())
            modifiable->setModified(false);
        Reference<util::XCloseable> closeable(doc, uno::UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            doc->dispose();
    } catch (const uno::Exception&) { }
}

void OfficeSession::quit()
{
    try {
        if (m_document.is())
            closeWithoutSaving();
        if (m_desktop.is())
            m_desktop->terminate();
    } catch (...) {
        // the connection drops while the office ends
    }
    // Waits up to 10 seconds for the office to end by itself, then kills its group and removes
    // what it left.
    m_process.finish(10000);
}
