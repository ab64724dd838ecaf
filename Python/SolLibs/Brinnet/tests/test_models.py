import pytest

import Tallowin
from Brinnet import ModelNotFoundError, model_functions, resolve_model
from synthetic import BASIC, DEMO_ID


def test_resolution_goes_through_the_model_table():
    functions = model_functions(resolve_model(DEMO_ID), BASIC)
    assert len(functions) == 5
    for bad in ("V___" + "__class__", "V___C_R_fA_A_fLQQOQ___", "", None):
        with pytest.raises(ModelNotFoundError):
            resolve_model(bad)
    assert ModelNotFoundError is Tallowin.ModelNotFoundError


@pytest.mark.parametrize("answer, error", [
    (lambda b: [print] * 4, ValueError),
    (lambda b: [print] * 4 + [3], TypeError),
    (lambda b: 7, TypeError),
])
def test_a_model_method_must_hand_out_five_callables(answer, error):
    with pytest.raises(error):
        model_functions(answer, BASIC)
