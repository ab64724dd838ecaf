"""The shipped Capacity.ini files (Chinese and English) offer exactly the
methods and test types this module answers, each for the fluids it takes."""

import os

import pytest

import Productivity_Evaluation as PE

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))))
FILES = {
    "chinese": os.path.join(ROOT, "data", "Config", "Capacity.ini"),
    "english": os.path.join(ROOT, "data", "Config", "language", "english", "Capacity.ini"),
}
# The window's fluid of each fluid kind of the base data (FluidTypeOfKind).
FLUID_OF_KIND = {0: "oil", 1: "water", 2: "gas", 3: "oil", 4: "oil", 5: "oil", 6: "gas",
                 7: "gas", 8: "gas", 9: "gas"}


def sections(path):
    """Section name -> list of (key, pieces of the value) in file order."""
    result, current = {}, None
    with open(path, encoding="utf-8") as fh:
        for raw in fh:
            line = raw.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("["):
                current = result.setdefault(line.strip("[]"), [])
            else:
                key, value = line.split("=", 1)
                current.append((key.strip(), [p.strip() for p in value.split("|")]))
    return result


def without_texts(parsed):
    return {name: [(key, pieces[:-1]) for key, pieces in lines]
            for name, lines in parsed.items()}


def test_both_languages_hold_the_same_choices():
    parsed = [sections(path) for path in FILES.values()]
    assert without_texts(parsed[0]) == without_texts(parsed[1])


@pytest.mark.parametrize("language", FILES)
def test_the_methods_and_test_types_are_the_modules(language):
    s = sections(FILES[language])
    assert s["IPRModeProduction"] == [] and s["IPRC0method"] == []  # production, no boundary
    well_types = {key for key, _ in s["WellType"]}
    offered = {}
    for method, (well_type, kinds, _) in s["IPRMethod"]:
        assert well_type in well_types
        offered.setdefault(method, []).append(well_type)
        for kind in map(int, kinds.split(",")):
            # A request of the method for a well of that fluid is answered.
            par = {"method": method, "fluidtype": FLUID_OF_KIND[kind], "ProInj": 0,
                   "c0method": 0, "Pavg": 20.0, "pdata": [18.0, 15.0], "qdata": [100.0, 180.0],
                   "PreFun": 2}
            reply = PE.Productivity_Evaluation(par)
            assert reply["messagecode"] == [0], (method, kind, reply["message"])
    assert set(offered) == set(PE.METHODS)
    assert all(sorted(w) == sorted(well_types) for w in offered.values())
    for test_type, (methods, _) in s["IPRtesttype"]:
        assert test_type in PE.TEST_TYPES
        for method in methods.split(","):
            par = {"method": method, "fluidtype": "gas" if method in PE.GAS_METHODS else "oil",
                   "Pavg": 20.0, "pdata": [18.0, 15.0, 12.0], "qdata": [100.0, 180.0, 250.0],
                   "PreFun": 2, "testtype": test_type}
            reply = PE.Productivity_Evaluation(par)
            assert reply["messagecode"] == [0], (method, test_type, reply["message"])
    # Every method has a test type.
    listed = {m for _, (methods, _) in s["IPRtesttype"] for m in methods.split(",")}
    assert listed == set(PE.METHODS)
