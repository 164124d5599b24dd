# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""What the readings maker and its check share: the texts, the tables' format, the rule that
gives every Han character its reading (longest fixed word first, else the character's default)
and the valid Mandarin syllables."""

import bz2
import collections
import pathlib
import re
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
TEXTS = ROOT / "resources" / "texts"
UNIHAN = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")

# (text, its readings) for the two carried texts.
PAIRS = [("verse.txt", "verse-pinyin.txt"), ("introduction.txt", "introduction-pinyin.txt")]
WORDS = TEXTS / "reading-words.txt"
CHARS = TEXTS / "reading-chars.txt"


def is_han(ch):
    """The code points that carry a reading: CJK Unified Ideographs with extensions A to H and
    the CJK Compatibility Ideographs (the same set as the core's IsHan)."""
    o = ord(ch)
    return (0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF
            or 0x20000 <= o <= 0x2A6DF or 0x2A700 <= o <= 0x2EBEF or 0x2F800 <= o <= 0x2FA1F
            or 0x30000 <= o <= 0x323AF)


def text_lines(name):
    return (TEXTS / name).read_text(encoding="utf-8").split("\n")[:-1]


def reading_lines(name):
    return [line.split(" ") if line else [] for line in text_lines(name)]


def write_readings(name, rows):
    (TEXTS / name).write_text("".join(" ".join(r) + "\n" for r in rows), encoding="utf-8")


def read_table(path):
    """A table file: the key, one TAB, the readings separated by one space; '#' comments and
    blank lines ignored. Returns [(line number, key, [readings])]."""
    rows = []
    for n, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        key, _, value = line.partition("\t")
        rows.append((n, key, value.split(" ")))
    return rows


def apply_rule(line, words, chars):
    """The readings of the Han characters of line: at each place the longest fixed word that
    stands there, else the character's default. Returns [(index, reading or None, word)]."""
    longest = max((len(w) for w in words), default=1)
    out = []
    i = 0
    while i < len(line):
        if not is_han(line[i]):
            i += 1
            continue
        for n in range(min(longest, len(line) - i), 1, -1):
            w = line[i:i + n]
            if w in words:
                for k, r in enumerate(words[w]):
                    out.append((i + k, r, w))
                i += n
                break
        else:
            out.append((i, chars.get(line[i]), line[i]))
            i += 1
    return out


def unihan():
    """{character: (kMandarin readings, every reading of kMandarin, kHanyuPinyin, kXHC1983)}."""
    mandarin = {}
    every = collections.defaultdict(list)
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field not in ("kMandarin", "kHanyuPinyin", "kXHC1983"):
                continue
            ch = chr(int(cp[2:], 16))
            if field == "kMandarin":
                mandarin[ch] = value.split(" ")
                found = value.split(" ")
            else:
                found = [r for item in value.split(" ") for r in item.split(":", 1)[1].split(",")]
            for r in found:
                r = r.replace("\u0304", "")  # stray combining marks, none expected
                if r not in every[ch]:
                    every[ch].append(r)
    return mandarin, every


# Every syllable of standard Mandarin, without tone (ü written ü).
SYLLABLES = set("""
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang
cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan
chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei den deng di dia
dian diao die ding diu dong dou du duan dui dun duo e ei en eng er fa fan fang fei fen feng fo
fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han
hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie
jin jing jiong jiu ju juan jue jun ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan
kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long
lou lu luan lun luo lü lüe ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo
mou mu na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan
nuo nü nüe o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian
qiang qiao qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru rua ruan
rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou
shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao te
teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia
xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you
yu yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng
zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo
""".split())

TONED = {"ā": "a1", "á": "a2", "ǎ": "a3", "à": "a4", "ē": "e1", "é": "e2", "ě": "e3", "è": "e4",
         "ī": "i1", "í": "i2", "ǐ": "i3", "ì": "i4", "ō": "o1", "ó": "o2", "ǒ": "o3", "ò": "o4",
         "ū": "u1", "ú": "u2", "ǔ": "u3", "ù": "u4", "ǖ": "ü1", "ǘ": "ü2", "ǚ": "ü3", "ǜ": "ü4"}


def mark_vowel(plain):
    """Where the tone mark of a syllable goes: a or e, else the o of ou, else the last vowel."""
    for v in "ae":
        if v in plain:
            return plain.index(v)
    if "ou" in plain:
        return plain.index("o")
    return max(i for i, c in enumerate(plain) if c in "iouü")


def syllable_fault(reading):
    """None for a valid reading (lower-case pinyin, at most one tone mark, on the right vowel);
    else what is wrong."""
    if unicodedata.normalize("NFC", reading) != reading:
        return "not in composed form"
    marks = [(i, TONED[c]) for i, c in enumerate(reading) if c in TONED]
    if len(marks) > 1:
        return "more than one tone mark"
    plain = "".join(TONED[c][0] if c in TONED else c for c in reading)
    if plain not in SYLLABLES:
        return "not a Mandarin syllable"
    if marks and marks[0][0] != mark_vowel(plain):
        return "tone mark on the wrong vowel"
    return None
