#pragma once
// The one live instance of the program's shared state. Windows reach it here;
// the functions of the core take the parts they work on as parameters.
#include "testrecord.h"
#include "settings.h"
#include "stratum.h"
#include "listtable.h"
#include "exchangeinfo.h"

struct MelkoState {
    TestRecord Record;
    AppSettings Settings;
    QString ProgramFolder;     // folder of the settings and list files, with a trailing "/"
    QString DataFolder;        // folder of the shipped usage text and samples, with a trailing "/"
    QString OrganisationName;  // printed on sheets and list pages
    StratumTable Stratum;
    ListSetup List;
    ListTable Table;
    ExchangeInfo Exchange;
};

MelkoState &MdlMelko();

// Path of a file in the program folder.
QString ProgramFile(const QString &name);

// The organisation name: the first line of "ORGNAME.TXT" in the program
// folder when that file exists and is not empty, else the build setting
// MELKO_ORGANISATION.
QString LoadOrganisationName(const QString &programFolder);
QString DefaultOrganisationName();
