#pragma once
// A stand-in property engine for the getter and builder tests: it answers every
// "PVT" request from its identifier, and the tests read back what was sent.

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"

#include "TempDir.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavix::testing {

class TFakePropertyEngine {
public:
    TFakePropertyEngine() {
        Fake.SetHandler([this](const TJson& request) { return Answer(request); });
        Dm = std::make_unique<TdmModel>(Fake, Tmp / "log.txt");
    }

    // Number replies by identifier; identifiers not listed answer 1.
    std::map<std::string, double> Numbers;
    // Identifiers whose requests fail.
    std::set<std::string> Failing;
    // Pseudo-pressure replies have this many values fewer than pressures.
    std::size_t ShortBy = 0;
    // Saturation replies carry this many lists more than they should.
    std::size_t ExtraLists = 0;

    // The identifiers of the requests sent, in order.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const std::string& text : Fake.Requests()) {
            ids.push_back(TJson::parse(text)["par"]["IFModelID"].get<std::string>());
        }
        return ids;
    }
    // The object of the last request with this identifier (null when none).
    TJson Last(const std::string& id) const {
        const auto texts = Fake.Requests();
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            TJson r = TJson::parse(*it);
            if (r["par"]["IFModelID"] == id) {
                return r["par"]["BasicPar"];
            }
        }
        return TJson();
    }
    std::size_t Count(const std::string& id) const {
        std::size_t n = 0;
        for (const auto& s : Ids()) {
            n += s == id;
        }
        return n;
    }

    tavix::test::TTempDir Tmp;
    TFakePythonRunner Fake;
    std::unique_ptr<TdmModel> Dm;

private:
    static TPythonReply Reply(const TJson& r) {
        return TPythonReply{true, TJson{{"R", r}}.dump(), {}};
    }

    std::optional<TPythonReply> Answer(const TJson& request) {
        const std::string id = request["par"]["IFModelID"];
        const TJson& bp = request["par"]["BasicPar"];
        if (Failing.count(id)) {
            return TPythonReply{false, {}, "engine failed"};
        }
        const std::size_t np = bp.contains("P_Table") ? bp["P_Table"].size() : 0;
        if (id.rfind("PseudoPressure.", 0) == 0) {
            TJson r = TJson::array();
            for (std::size_t i = 0; i + ShortBy < np; ++i) {
                const double p = bp["P_Table"][i];
                r.push_back(p * p);
            }
            return Reply(r);
        }
        if (id.rfind("Saturation.", 0) == 0) {
            const std::size_t lists = (id == "Saturation.OilGasWater" ? 5 : 3) + ExtraLists;
            TJson r = TJson::array();
            for (std::size_t k = 0; k < lists; ++k) {
                r.push_back(TJson(std::vector<double>(np, static_cast<double>(k + 1) / 10.0)));
            }
            return Reply(r);
        }
        if (id == "Rock_PVT.RP_OilGasWater") {
            const double sg = bp["Sg"];
            const double sw = bp["Sw"];
            return Reply(TJson{sg * sw, sg, 1.0 - sg, sw, 1.0 - sw});
        }
        if (id.rfind("Rock_PVT.RP_", 0) == 0) {
            const double s = bp.contains("Sg") ? bp["Sg"].get<double>() : bp["Sw"].get<double>();
            return Reply(TJson{s, 1.0 - s});
        }
        auto it = Numbers.find(id);
        return Reply(it == Numbers.end() ? 1.0 : it->second);
    }
};

} // namespace tavix::testing
