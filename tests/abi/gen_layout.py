#!/usr/bin/env python3
# Writes tests/abi/layout.inc: the size of every public record of kwscreen.h
# and the offset of each of its fields, as the C compiler lays them out.
# Run it from the repository's root only when a record changes on purpose
# (a new library version); the layout tests then hold the new values.
import re, glob, subprocess, os
recs = []
for p in sorted(glob.glob('library/include/*.h')):
    s = open(p).read()
    # drop C++-only blocks
    s = re.sub(r'#ifdef __cplusplus.*?#endif', '', s, flags=re.S)
    for m in re.finditer(r'^struct (\w+) \{(.*?)^\};', s, flags=re.M | re.S):
        name, body = m.group(1), m.group(2)
        fields = []
        body = re.sub(r'//[^\n]*', '', body)
        depth = 0
        for stmt in body.split(';'):
            stmt = ' '.join(stmt.split())
            if not stmt or '(' in stmt and '(*' not in stmt:
                continue
            if '(*' in stmt:  # function pointer member
                fm = re.search(r'\(\*\s*(\w+)\)', stmt)
                if fm: fields.append(fm.group(1))
                continue
            # type then declarators
            parts = stmt.split(',')
            first = parts[0]
            dm = re.match(r'(.*?)([\w]+)\s*(\[[^\]]*\])*\s*(:\s*\d+)?$', first)
            if not dm: continue
            if dm.group(4): continue  # bit-field
            decls = [dm.group(2) + (dm.group(3) or '')] + [x.strip() for x in parts[1:]]
            for d in decls:
                nm = re.match(r'\**\s*(\w+)', d)
                if nm and not d.endswith('[]'):
                    fields.append(nm.group(1))
        recs.append((name, fields))
prog = ['#include <stdio.h>', '#include <stddef.h>', '#include "kwscreen.h"', 'int main(void) {']
for name, fields in recs:
    prog.append('printf("KWS_RECORD(%s, %%zu)\\n", sizeof(%s));' % (name, name))
    for f in fields:
        prog.append('printf("KWS_FIELD(%s, %s, %%zu)\\n", offsetof(%s, %s));' % (name, f, name, f))
prog.append('return 0; }')
open('/tmp/layout_gen.c', 'w').write('\n'.join(prog))
r = subprocess.run(['gcc', '-std=c11', '-Ilibrary/include', '/tmp/layout_gen.c', '-o', '/tmp/layout_gen'], capture_output=True, text=True)
if r.returncode: raise SystemExit(r.stderr)
out = subprocess.run(['/tmp/layout_gen'], capture_output=True, text=True).stdout
open('tests/abi/layout.inc', 'w').write('// The public records of kwscreen.h: sizes and field offsets (tests/abi/gen_layout.py).\n' + out)
print(len(recs), 'records', out.count('KWS_FIELD'), 'fields')
