#pragma once

#include <QString>

namespace standin {

class AdminStore;

// Whoever can start the administration program could otherwise give himself
// every right: its windows and its commands that change an installation first
// ask an administrator's identifier and password, checked against the users
// of the installation. Wrong tries wait as LoginBackoff asks.

enum class AdminLogin { Accepted, WrongPassword, NotAdministrator };

// Checks one try of the command line, after the wait LoginBackoff asks. The
// identifier is compared as the login window upper-cases it; an empty password
// is that of a user without one. An unknown identifier is a wrong password, so
// a refusal does not tell which identifiers exist. Throws sys::Error, before
// the password is checked, when the try cannot be counted.
AdminLogin checkAdministrator(
    AdminStore& store, const QString& identifier, const QString& password);

// What a refused try is told, in Polish.
QString adminLoginRefusal(AdminLogin result, const QString& identifier);

// The windows' login: the family's login dialog for this program, through the
// modal seam, at most three tries per start, each try's wait shown in it.
// False, after a message, when it was cancelled or refused.
bool loginAdministratorWindow(AdminStore& store);

} // namespace standin
