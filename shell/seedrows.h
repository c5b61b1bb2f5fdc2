#pragma once

class Database;

// Rows a new database starts with, so that a fresh installation can log in and open every
// window: the rights catalogue taken from the main menu, and the super user "admin" with the
// installation's shipped password and a grant of every group and item.
void seedRightsCatalogue(Database& db);
void seedSuperUser(Database& db);
