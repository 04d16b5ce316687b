#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <string>

// The office takes an Office Open XML workbook whose parts are cut short without a word,
// keeping whatever cells it read before the cut. This reads every XML part of such a
// package once, inside the office, so that a cut part is found before the file is opened.
namespace PackageCheck {

// False when the file is a zip package of Office Open XML with an XML part that is not
// whole. Files of other kinds, and packages the check cannot read, are left to the office.
bool xmlPartsWhole(const css::uno::Reference<css::uno::XComponentContext>& office, const std::string& path,
    const rtl::OUString& url);

} // namespace PackageCheck
