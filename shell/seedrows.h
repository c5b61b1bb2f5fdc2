#pragma once

class Database;

// Rows a new database starts with, so that a fresh installation can log in and open every
// window: the rights catalogue taken from the main menu, and the super user "admin" with the
// installation's shipped password and a grant of every group and item.
void seedRightsCatalogue(Database& db);
void seedSuperUser(Database& db);

// Menu items added since a database was made: each joins its group in the rights catalogue,
// and the super user, who holds every right, is granted it. Items already there, and the
// grants of other operators, stay as they are.
void seedNewCatalogueItems(Database& db);
