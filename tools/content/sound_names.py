"""The game's effect sounds, one object each below "/z_list" named as the game plays it, and
the two music objects. Each sound object's clip is assets/sounds/<name>.wav (music: .ogg)."""

from nodes import comp, node

EFFECTS = [
    "refillcoin", "coindrop", "5coin", "bigcoin", "shot", "doubleshot", "multishot", "nocoin",
    "fallfront", "getitem", "dropitem", "dropfigure", "getfigure", "getboss", "monexp",
    "bossmode", "useitem", "sideup", "sidedn", "levelup", "puzzlestart", "puzzlehit",
    "jackpotmode", "rouletterot", "jackpotresult", "curopen", "curclose",
] + [f"hitmon{k}" for k in range(10)] + [f"combo{n}" for n in range(12)]

MUSIC = ["bgm", "bossbgm"]
CLICK = "s_touch"


def z_list():
    return node("z_list", children=[
        node(name, comps=[comp("AudioSource", clip=f"sounds/{name}")]) for name in EFFECTS])


def music(name):
    return node(name, comps=[comp("AudioSource", clip=f"sounds/{name}", loop=True)])
