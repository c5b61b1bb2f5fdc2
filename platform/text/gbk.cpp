/*
 * Converts between QString and GBK bytes through ICU. An Encoder keeps one converter open for its
 * lifetime, while the free functions open one for each non-empty text, so long runs of texts
 * belong in an Encoder. ICU failures are thrown as std::runtime_error.
 */
#include "platform/text/gbk.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace gbk {

namespace {

// Lets unique_ptr close the ICU handle, also when an exception leaves the function that holds it.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

std::unique_ptr<UConverter, ConverterCloser> openConverter() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GBK", &status));
    if (U_FAILURE(status))
        throw std::runtime_error("ICU has no GBK converter");
    return c;
}

} // namespace

struct Encoder::Converter {
    std::unique_ptr<UConverter, ConverterCloser> handle = openConverter();
};

Encoder::Encoder() : converter_(std::make_unique<Converter>()) {
    UErrorCode status = U_ZERO_ERROR;
    // Replaces ICU's own substitution character, so that a character GBK lacks comes out as a
    // readable "?".
    ucnv_setSubstChars(converter_->handle.get(), "?", 1, &status);
}

// Defined here, where Converter is complete: the unique_ptr could not delete it in the header,
// which only declares the type.
Encoder::~Encoder() = default;

QByteArray Encoder::encode(const QString& text) {
    if (text.isEmpty())
        return {};
    bool ascii = true;
    // Pure ASCII text, such as codes and numbers, skips the converter altogether.
    for (QChar ch : text)
        ascii = ascii && ch.unicode() < 0x80;
    if (ascii)
        return text.toLatin1(); // GBK keeps ASCII as it is
    UErrorCode status = U_ZERO_ERROR;
    // Room for the worst case of two bytes per UTF-16 unit, plus the macro's reserve: three units
    // give (3 + 10) * 2 = 26 bytes. The real length is known only after the conversion, hence the
    // truncate below.
    QByteArray out(static_cast<qsizetype>(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), 2)), Qt::Uninitialized);
    const int32_t n = ucnv_fromUChars(converter_->handle.get(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()),
                                      static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("GBK encoding failed");
    out.truncate(n);
    return out;
}

QByteArray encode(const QString& text) {
    if (text.isEmpty())
        return {};
    return Encoder().encode(text);
}

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return QString(QLatin1StringView(""));
    auto c = openConverter();
    UErrorCode status = U_ZERO_ERROR;
    // Each GBK byte yields at most one UTF-16 unit; the extra one leaves room for ICU's
    // terminating NUL.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    const int32_t n =
        ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("GBK decoding failed");
    out.truncate(n);
    return out;
}

} // namespace gbk
