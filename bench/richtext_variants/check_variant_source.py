#!/usr/bin/env python3
"""Checks that a variant source of the renderer is the program's file line for
line outside its one marked block, so that the two cannot drift apart unseen.

    check_variant_source.py VARIANT PROGRAM

The block runs from a line that begins with "// variant begins" to one that
begins with "// variant ends" and stands for any number of the program's lines.
Exits 1 naming the first line that differs."""
import difflib
import sys

BEGIN = "// variant begins"
END = "// variant ends"


def read_lines(path):
    with open(path, encoding="utf-8") as source:
        return source.read().splitlines()


def fail(message):
    print(message)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        fail("usage: check_variant_source.py VARIANT PROGRAM")
    variant_path, program_path = sys.argv[1], sys.argv[2]
    variant = read_lines(variant_path)
    program = read_lines(program_path)

    begins = [n for n, line in enumerate(variant) if line.startswith(BEGIN)]
    ends = [n for n, line in enumerate(variant) if line.startswith(END)]
    if len(begins) != 1 or len(ends) != 1 or ends[0] < begins[0]:
        fail(f"{variant_path}: needs one '{BEGIN}' line and, after it, one '{END}' line")
    head = variant[: begins[0]]
    tail = variant[ends[0] + 1 :]
    tail_start = ends[0] + 1  # the tail's first line, counted from 0 in the variant

    def differs(variant_index, program_index):
        theirs = program[program_index] if program_index < len(program) else "(end of file)"
        ours = variant[variant_index] if variant_index < len(variant) else "(end of file)"
        fail(
            f"{variant_path} line {variant_index + 1} differs from {program_path} line "
            f"{program_index + 1}:\n  variant: {ours}\n  program: {theirs}"
        )

    # Above the block both files read the same from their first line on.
    for n, line in enumerate(head):
        if n >= len(program) or program[n] != line:
            differs(n, n)

    # Below it the variant must be how the program's file ends; what lies
    # between is the block's counterpart, skipped. The matcher finds where the
    # program's own lines stop and the variant's tail begins.
    rest = program[len(head) :]
    opcodes = difflib.SequenceMatcher(None, rest, tail, autojunk=False).get_opcodes()
    for number, (tag, rest_from, rest_to, tail_from, tail_to) in enumerate(opcodes):
        if tag == "equal":
            continue
        if number == 0 and tag == "delete":
            continue  # the program's lines the block stands for
        differs(tail_start + tail_from, len(head) + rest_from)

    print(f"{variant_path} matches {program_path} outside its marked block")


if __name__ == "__main__":
    main()
