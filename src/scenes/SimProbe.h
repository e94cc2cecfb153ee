#pragma once
// The simulator's eyes inside one run. At the end of every frame it keeps the run summary up
// to date; with --trace FILE it also, once per game second, writes a row of the run's series
// (coins, level, ledger, play counts, memory) to FILE, the play events since the last row to
// FILE.events.csv, and checks the field's invariants. A breach writes FILE.breach.json (seed,
// game time, what broke, the field dump), says so on stderr and ends the process with exit
// code 3 at once: what broke must not be saved over.
//
// An engine system: one per engine, made by the engine. Main thread only.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/EngineSystem.h"
#include "scenes/FieldInvariants.h"

class SimProbe : public engine::EngineSystem {
public:
    static constexpr int kBreachExitCode = 3;

    SimProbe();
    void EndOfFrame() override;
    void Shutdown() override;

    // The header of the series file and one row of it, for the simulator's reader and tests.
    static std::string SeriesHeader();
    static std::string SeriesRow(double gameTime);

private:
    void Open();
    void WriteEvents();
    [[noreturn]] void Breach(const std::string& what);

    bool m_installed = false;
    bool m_open = false;
    std::string m_path;
    std::ofstream m_series;
    std::ofstream m_events;
    double m_nextSecond = 0.0;
    FieldInvariants m_invariants;
};
