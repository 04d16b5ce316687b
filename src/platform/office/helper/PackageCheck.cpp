/*
 * Checks that every XML part of an Office Open XML package reads to its end, using the running
 * office's own zip and SAX services. A look at the file's first four bytes lets other files pass.
 * Runtime errors always reach the caller, while a package the office cannot open is passed on for
 * its own load to report.
 */
#include "PackageCheck.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/xml/sax/InputSource.hpp>
#include <com/sun/star/xml/sax/XParser.hpp>

#include <cstdio>

using namespace css;
using rtl::OUString;

namespace {

bool isZip(const std::string& path)
{
    char magic[4] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    const size_t n = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    // A zip local file header begins with these four bytes. A file shorter than four bytes, such
    // as an empty one, gives n below 4 and counts as no zip, so xmlPartsWhole returns true for it.
    return n == 4 && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4;
}

} // namespace

namespace PackageCheck {

bool xmlPartsWhole(
    const uno::Reference<uno::XComponentContext>& office, const std::string& path, const OUString& url)
{
    if (!isZip(path))
        return true;
    const uno::Reference<lang::XMultiComponentFactory> factory = office->getServiceManager();
    uno::Reference<container::XNameAccess> parts;
    const uno::Any where(url);
    try {
        // The package's URL is the sole argument, so the office reads the file itself.
        parts.set(factory->createInstanceWithArgumentsAndContext(
                      "com.sun.star.packages.zip.ZipFileAccess", uno::Sequence<uno::Any>(&where, 1), office),
            uno::UNO_QUERY);
    } catch (const uno::RuntimeException&) {
        throw; // the office itself went away
    } catch (const uno::Exception&) {
        return true; // a broken zip: the office's own load tells it
    }
    // encrypted Office Open XML is no zip, so every part here is plain
    if (!parts.is() || !parts->hasByName("[Content_Types].xml"))
        return true;
    // Only .xml and .rels names, in any letter case, are parsed; images and other binary parts are
    // skipped. The first part that fails ends the check with false.
    for (const OUString& name : parts->getElementNames()) {
        if (!name.endsWithIgnoreAsciiCase(".xml") && !name.endsWithIgnoreAsciiCase(".rels"))
            continue;
        xml::sax::InputSource source;
        try {
            parts->getByName(name) >>= source.aInputStream;
        } catch (const uno::RuntimeException&) {
            throw;
        } catch (const uno::Exception&) {
            return false; // a part the zip cannot give back whole
        }
        if (!source.aInputStream.is())
            return false;
        const uno::Reference<xml::sax::XParser> parser(
            factory->createInstanceWithContext("com.sun.star.xml.sax.Parser", office), uno::UNO_QUERY_THROW);
        try {
            parser->parseStream(source);
        } catch (const uno::RuntimeException&) {
            throw;
        } catch (const uno::Exception&) {
            return false; // malformed or cut short
        }
    }
    return true;
}

} // namespace PackageCheck
