"""Prints the fit table's rows when the entry runs: each member and start with
the tool's seconds (the process's wall time), its evaluations and the worst
relative error of a fitted value against the truth."""
ROWS = []


def pytest_runtest_logreport(report):
    if report.when == 'call':
        ROWS.extend(value for name, value in report.user_properties if name == 'fit')


def pytest_terminal_summary(terminalreporter):
    if not ROWS:
        return
    write = terminalreporter.write_line
    write('')
    write(f"{'member':42} {'start':9} {'seconds':>8} {'evaluations':>12} {'worst error':>12}")
    for member, start, seconds, evaluations, worst in sorted(ROWS):
        write(f'{member:42} {start:9} {seconds:8.2f} {evaluations:12d} {worst:12.2%}')
