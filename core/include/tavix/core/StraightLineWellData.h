#pragma once
// TWellDataRecord: the one record of well, reservoir and fluid data that the
// straight-line formulas, the model classes, the flow segments and the
// characteristic points receive. It is a fixed array of 56 doubles in the
// internal units, passed by value; fields are read by index or by the names
// below. The process-wide instance is filled by the main window from the base
// data and the current flow period; an operation that needs a variant copies the
// record and changes the copy.

#include <array>
#include <cstddef>

namespace tavix {

// Indices of the named fields (the others are read by number).
enum TWellDataField : std::size_t {
    wdCt = 0,                // total compressibility, 1/MPa
    wdQ = 1,                 // rate the factors use (its absolute value), m3/d
    wdTp = 2,                // producing time before the shut-in, h
    wdPhi = 3,               // porosity, fraction
    wdH = 4,                 // thickness, m
    wdB = 8,                 // formation volume factor
    wdMu = 9,                // viscosity, mPa s
    wdInitialPressure = 11,  // MPa
    wdTemperature = 12,      // reservoir temperature, degrees C
    wdRw = 13,               // well radius, m
    wdHorizontalLength = 19, // horizontal well length L, m
    wdCL = 28,
    wdCtv = 29,
    wdPhiv = 30,
    // P13: the largest recorded pressure of the current flow period over the
    // range of the total-system radial-flow segment, MPa; the main window writes
    // it when that segment's range is assigned (one of the fields the framework
    // does not use otherwise).
    wdP13 = 48,
};

struct TWellDataRecord {
    static constexpr std::size_t FieldCount = 56;

    std::array<double, FieldCount> Fields{};

    bool operator==(const TWellDataRecord&) const = default;

    // Field by index 0..55; an index outside the record throws std::out_of_range.
    double& operator[](std::size_t index) { return Fields.at(index); }
    double operator[](std::size_t index) const { return Fields.at(index); }

    double& Ct() { return Fields[wdCt]; }
    double Ct() const { return Fields[wdCt]; }
    double& q() { return Fields[wdQ]; }
    double q() const { return Fields[wdQ]; }
    double& tp() { return Fields[wdTp]; }
    double tp() const { return Fields[wdTp]; }
    double& phi() { return Fields[wdPhi]; }
    double phi() const { return Fields[wdPhi]; }
    double& h() { return Fields[wdH]; }
    double h() const { return Fields[wdH]; }
    double& B() { return Fields[wdB]; }
    double B() const { return Fields[wdB]; }
    double& mu() { return Fields[wdMu]; }
    double mu() const { return Fields[wdMu]; }
    double& rw() { return Fields[wdRw]; }
    double rw() const { return Fields[wdRw]; }
    double& L() { return Fields[wdHorizontalLength]; }
    double L() const { return Fields[wdHorizontalLength]; }
    double& CL() { return Fields[wdCL]; }
    double CL() const { return Fields[wdCL]; }
    double& Ctv() { return Fields[wdCtv]; }
    double Ctv() const { return Fields[wdCtv]; }
    double& phiv() { return Fields[wdPhiv]; }
    double phiv() const { return Fields[wdPhiv]; }
    double& P13() { return Fields[wdP13]; }
    double P13() const { return Fields[wdP13]; }
};

} // namespace tavix
