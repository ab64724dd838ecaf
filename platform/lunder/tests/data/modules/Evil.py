"""Must never be imported by the runner: no request names it through the table."""
import os

open(os.path.join(os.path.dirname(os.environ["TAVIX_STOP_FILE"]), "evil-was-imported"), "w").close()


def Evil(par):
    return {"evil": True}
