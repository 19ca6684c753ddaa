#pragma once
// The solution or history page as a plain-text e-mail.
#include <string>

namespace quotivo {

struct signature {
    std::string site;  // host name without scheme
    std::string tagline;
};

// Steps from the markup to plain text (before URI encoding); with a signature when given.
std::string email_text(const std::string& markup, const signature* sig);
// Percent-encoding of a URI component (letters, digits and -_.!~*'() stay).
std::string uri_component(const std::string& text);
// "mailto: ?subject=Quotivo&body=" + encoded plain text.
std::string mailto_url(const std::string& plain_text, const std::string& product = "Quotivo");

}  // namespace quotivo
