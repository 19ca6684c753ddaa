#pragma once
// The maker's own addresses and names. They are settings, kept together here;
// quotivo.example is reserved until the product has a site of its own.
#include <string_view>

namespace quotivo::maker {

inline constexpr std::string_view site_root = "https://quotivo.example";  // msg::maker_site
inline constexpr std::string_view terms_path_cs = "/cz/eula.html";  // msg::terms_address, Czech
inline constexpr std::string_view terms_path = "/en/eula.html";     // msg::terms_address, others
inline constexpr std::string_view help_path = "/en/support/";
inline constexpr std::string_view company = "Quotivo Software s.r.o.";  // msg::rights, first line
inline constexpr std::string_view signature_site = "quotivo.example";   // e-mail signature
// (its tagline is said in the user's language: settings/interface_texts.hpp)
// The app store page; no element opens it yet.
inline constexpr std::string_view app_store_url = "https://quotivo.example/app";

}  // namespace quotivo::maker
