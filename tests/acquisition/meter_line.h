// A simulated line with meters for one test, and a read job aimed at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/read_thread.h"
#include "fixtures/fixture_builder.h"
#include "simulator/simulator.h"
#include "temp_dir.h"

namespace quorlex::test {

enum class Wire { Pty, Tcp };

using testing::TempDir;

class MeterLine {
public:
    MeterLine(Wire wire, std::vector<SimMeter> meters, LineOptions line = {},
              FaultPlan faults = {});
    ~MeterLine();

    Simulator& sim() { return *sim_; }
    // The line to it, with short allowances that a simulator on this machine meets easily:
    // byte 50 ms, first byte 100 ms, 3 attempts.
    LinkConfig Link() const;
    // An order of the kind on that line, at address 1.
    ReadRequest Order(JobKind kind = JobKind::Statistics) const;

private:
    Wire wire_;
    std::unique_ptr<Simulator> sim_;
};

// Selections of a statistics read: every record, or the newest of the hourly and daily ones.
ReadSelection AllRecords();
ReadSelection LastRecords(int hours, int days);

// The fixed time at which tests finish their reads: 14:05 on 17 March 2008.
std::tm FixedTime();

// A meter at the address built from the configuration.
SimMeter Meter(const fixtures::MeterConfig& config, std::uint8_t address = 1);

}  // namespace quorlex::test
