#pragma once
// A German locale, whose decimal point is a comma, compiled into a scratch
// folder from the system's locale sources: the machines that run the tests
// need not have it installed. The process goes back to "C" when it ends.

#include "common/ChildProcess.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() = default;
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    ~DecimalCommaLocale() { Restore(); }

    // True once every category of the process uses the German locale.
    bool Set()
    {
        if (!RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", m_folder.Child("de_DE.UTF-8")})) return false;
        setenv("LOCPATH", m_folder.Path().c_str(), 1);
        m_set = true;
        return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    void Restore()
    {
        if (!m_set) return;
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        m_set = false;
    }

private:
    ScratchFolder m_folder;
    bool m_set = false;
};
