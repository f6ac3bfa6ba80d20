#pragma once

#include <QDate>
#include <QString>

// The facts of the outside world every window reads: the folder the output folders are created
// in, the folder of the executable and today's date. Tests point them somewhere fixed.
namespace AppEnvironment {

// The program's own folder inside the user's documents folder; every output folder ("Списки",
// "Экстренная регистрация", the diploma and chart folders) is created inside it.
inline constexpr char16_t outputFolderName[] = u"АРМ школьного координатора";

// The base folder of the output folders, always ending in a path separator: the one set by
// setBaseDir(), otherwise the one prepareBaseDir() chose, otherwise the documents folder's.
// Created again when it went away while the program runs.
QString baseDir();
void setBaseDir(const QString &dir); // an empty text returns to the chosen folder

// Where the output folders go for a user whose documents folder and home folder are these:
// the first of "<documents>/АРМ школьного координатора", "<home>/АРМ школьного координатора"
// and the temporary folder's that can be created (for the user alone) and written to. `notice` is empty when the
// documents folder serves; otherwise it says in Russian where the files go and why.
struct BaseDirChoice
{
    QString dir; // ends in a path separator; empty when no candidate can be written to
    QString notice;
};
BaseDirChoice chooseBaseDir(const QString &documentsDir, const QString &homeDir, const QString &tempDir);

// Chooses the base folder from the platform's standard locations, creates it and keeps it for
// baseDir(), and closes it and every folder in it to other users of the machine; returns the
// notice of chooseBaseDir() for the user.
QString prepareBaseDir();

// The folder of the executable, ending in a path separator: files that come with the program.
QString programDir();

QDate today();
void setToday(const QDate &date); // an invalid date returns to the local clock

}
