// tavix_models: the program's models for the Python side (the stand-in model
// module answers every identifier through it). See tavix/python/PythonRoad.h.
//
//   tavix_models.is_known(id) -> bool
//   tavix_models.identifiers() -> [id, ...]             every identifier a created row answers
//   tavix_models.keys() -> [(id, theta1, type, class), ...]  the rows they select
//   tavix_models.Member(id, theta1, type, context)      NotFound, NotProvided, ContextError
//   tavix_models.Member.for_row(code_or_class, context) a created row (tests, bench)
//   tavix_models.context_keys() -> [key, ...]           the keys of the document snapshot
//   member.information() -> dict                        codes, names, symbols, units, bounds
//   member.dimensionless(x, phi, mu, ct, rw, b, h) -> (factors, xD)
//   member.margins(x, phi, mu, ct, rw, b, h) -> [margin, ...]
//   member.laplace(xD, s) -> a new float64 array       the whole Laplace-space response
//   member.curve(xD, tD) -> a new float64 array        the program's real-time curve
//   member.status                                       why the last evaluation had no value
//
// xD is the list of dimensionless values in the order of member.dimensionless_codes.
// On import, a module loaded by a plain interpreter reads the program data it
// was built beside (<share>/Python/outside/tavix_models.so: <share>).

#include "tavix/core/Folders.h"
#include "tavix/model/ModelTable.h"
#include "tavix/python/PythonRoad.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <vector>

#include <dlfcn.h>

namespace py = pybind11;
using namespace tavix;
using namespace tavix::python;

namespace {

std::vector<double> Doubles(const py::handle& values) {
    const auto array =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(values);
    if (!array) {
        throw py::type_error("a sequence of numbers is expected");
    }
    return std::vector<double>(array.data(), array.data() + array.size());
}

TWellDataRecord Well(double phi, double mu, double ct, double rw, double b, double h) {
    return RoadWell(phi, mu, ct, rw, b, h);
}

py::array_t<double> Array(const std::vector<double>& values) {
    py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), out.mutable_data());
    return out;
}

} // namespace

// Long by design: the module's bindings, one definition after another as Python sees them.
PYBIND11_MODULE(tavix_models, m) {
    m.doc() = "The program's models for the Python side: one physics, one curve.";

    // The program data: the host program's own, else the build's this module sits in.
    if (!HoldsProgramData(Folders().ProgramFolder)) {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&Doubles), &info) != 0 &&
            info.dli_fname != nullptr) {
            const std::filesystem::path file = std::filesystem::absolute(info.dli_fname);
            SetHostProgramFolder(file.parent_path().parent_path().parent_path());
        }
    }

    static py::exception<ENotFound> notFound(m, "NotFound", PyExc_LookupError);
    static py::exception<ENotProvided> notProvided(m, "NotProvided", PyExc_LookupError);
    static py::exception<EModelContextError> contextError(m, "ContextError", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) {
                std::rethrow_exception(p);
            }
        } catch (const ENotFound& e) {
            notFound(e.what());
        } catch (const ENotProvided& e) {
            notProvided(e.what());
        } catch (const EModelContextError& e) {
            contextError(e.what());
        }
    });

    m.def("is_known", [](std::string_view id) { return IsKnownPythonModelId(id); });
    m.def("context_keys", [] {
        return std::vector<std::string>(ModelContextKeys.begin(), ModelContextKeys.end());
    });
    m.def("identifiers", [] {
        std::vector<std::string> ids;
        for (const auto& key : model_table::PythonKeys()) {
            if (ids.empty() || ids.back() != key.Id) {
                ids.emplace_back(key.Id);
            }
        }
        return ids;
    });

    m.def("keys", [] {
        std::vector<py::tuple> keys;
        for (const auto& key : model_table::PythonKeys()) {
            const TModelTableEntry& entry = ModelTable()[static_cast<std::size_t>(key.Row)];
            keys.push_back(py::make_tuple(std::string(key.Id), key.Theta1, key.Type,
                                          std::string(entry.ClassName)));
        }
        return keys;
    });

    py::class_<TRoadModel>(m, "Member")
        // context: the JSON form of the document snapshot (ModelContext.h); empty: none.
        .def(py::init([](std::string_view id, int theta1, int type, std::string_view context) {
                 return TRoadModel::ForIdentifier(id, theta1, type,
                                                  context.empty() ? TModelContext{}
                                                                  : ModelContextFromJson(context));
             }),
             py::arg("id"), py::arg("theta1") = 90, py::arg("type") = 0, py::arg("context") = "")
        .def_static(
            "for_row",
            [](std::string_view codeOrClass, std::string_view context) {
                return TRoadModel::ForRow(
                    codeOrClass, context.empty() ? TModelContext{} : ModelContextFromJson(context));
            },
            py::arg("code_or_class"), py::arg("context") = "")
        .def_property_readonly("model_code",
                               [](const TRoadModel& r) { return r.Model().ModelCode; })
        .def_property_readonly("class_name",
                               [](const TRoadModel& r) {
                                   const auto* e = FindModelTableEntry(r.Model().ModelCode);
                                   return e != nullptr ? std::string(e->ClassName) : "";
                               })
        .def_property_readonly("model_name",
                               [](const TRoadModel& r) { return std::string(r.ModelName()); })
        .def_property_readonly("dimensionless_codes", &TRoadModel::DimensionlessCodes)
        // The Stehfest terms the program inverts this member with (over its
        // storage change; the Python road's engine inverts a member with the
        // program's own curve).
        .def_property_readonly("stehfest_terms",
                               [](const TRoadModel& r) { return r.Model().StehfestTermCount(); })
        .def_property_readonly("status", &TRoadModel::Status)
        .def("information",
             [](const TRoadModel& r) {
                 py::dict info;
                 py::list codes, names, symbols, units, lower, upper, start;
                 for (const TRoadVariable& v : r.Variables()) {
                     codes.append(v.Code);
                     names.append(v.Name);
                     symbols.append(v.Symbol);
                     units.append(v.Unit);
                     lower.append(v.Lower);
                     upper.append(v.Upper);
                     start.append(v.Start);
                 }
                 info["codes"] = codes;
                 info["names"] = names;
                 info["symbols"] = symbols;
                 info["units"] = units;
                 info["lower"] = lower;
                 info["upper"] = upper;
                 info["start"] = start;
                 return info;
             })
        .def("dimensionless",
             [](TRoadModel& r, const py::handle& x, double phi, double mu, double ct, double rw,
                double b, double h) {
                 std::vector<double> xD;
                 const TRoadFactors f =
                     r.Dimensionless(Doubles(x), Well(phi, mu, ct, rw, b, h), xD);
                 py::dict factors;
                 factors["C0t"] = f.C0t;
                 factors["C0p"] = f.C0p;
                 factors["C0q"] = f.C0q;
                 factors["C0C"] = f.C0C;
                 return py::make_tuple(factors, xD);
             })
        .def("margins",
             [](TRoadModel& r, const py::handle& x, double phi, double mu, double ct, double rw,
                double b,
                double h) { return r.DomainMargins(Doubles(x), Well(phi, mu, ct, rw, b, h)); })
        .def("laplace",
             [](TRoadModel& r, const py::handle& xD, const py::handle& s) {
                 const std::vector<double> at = Doubles(s);
                 std::vector<double> out(at.size());
                 r.Laplace(Doubles(xD), at, out);
                 return Array(out);
             })
        // (terms over the storage change, terms away from it, share of the sum
        // over it, share of the storage law's time-domain form) at each tD: the
        // program's curve is S = (1 - w) S_away + w S_over of the one
        // Laplace-space function, and S + step (step_pressure - S) where a
        // changing storage's law is inverted in time.
        .def("inversion",
             [](TRoadModel& r, const py::handle& xD, const py::handle& tD) {
                 const std::vector<double> at = Doubles(tD);
                 py::list out;
                 for (const auto& share : r.Inversion(Doubles(xD), at)) {
                     out.append(py::make_tuple(share.Over, share.Away, share.Weight, share.Step));
                 }
                 return out;
             })
        // The law's time-domain form: the tD of its constant-storage pressure
        // table (empty without one), the law's factor at each s (the one
        // function divided by it is the constant-storage pressure's transform),
        // and the form at each tD over a table of pressures at those times.
        .def("step_times",
             [](TRoadModel& r, const py::handle& xD) { return Array(r.StepTimes(Doubles(xD))); })
        .def("law_factors",
             [](TRoadModel& r, const py::handle& xD, const py::handle& s) {
                 return Array(r.LawFactors(Doubles(xD), Doubles(s)));
             })
        .def(
            "step_pressure",
            [](TRoadModel& r, const py::handle& xD, const py::handle& table, const py::handle& tD) {
                return Array(r.StepPressures(Doubles(xD), Doubles(table), Doubles(tD)));
            })
        .def("curve", [](TRoadModel& r, const py::handle& xD, const py::handle& tD) {
            const std::vector<double> at = Doubles(tD);
            std::vector<double> out(at.size());
            r.Curve(Doubles(xD), at, out);
            return Array(out);
        });
}
