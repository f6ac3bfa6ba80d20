#pragma once

#include <QString>

// Where an export shows how far it got: a status text and a progress bar.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void setStatus(const QString &text) = 0; // shows the status with this text
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void hide() = 0; // value 0, status hidden and emptied
};
