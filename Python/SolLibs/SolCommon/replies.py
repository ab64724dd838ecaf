"""Replies of the request modules: a reply of a message and its code, and the
error a module raises inside for a request it cannot answer (turned into such a
reply where the request enters the module)."""

BAD_REQUEST = 1


class RequestError(ValueError):
    """A request the module cannot answer; code is its reply's messagecode."""

    def __init__(self, text, code=BAD_REQUEST):
        super().__init__(text)
        self.code = code


def reply(message, code):
    """{"message": message, "messagecode": [code]}."""
    return {"message": message, "messagecode": [int(code)]}
