#!/usr/bin/python3
# Draws every PNG of the client (menu, page buttons, status, arrows, logo) into this folder.
# Run: /usr/bin/python3 images/make_pictures.py   (needs python3-pil and fonts-wqy-microhei)
"""All pictures are drawn from the tables below; the output is the same on every run."""

import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))

LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# Folder and file suffix of each language, in the order of the label columns.
LANGUAGES = [("EN", ""), ("TC", "_TC"), ("SC", "_SC")]

# Shapes are drawn this many times larger and scaled down, for smooth edges.
SUPER = 4

MENU_SIZE = (190, 56)    # the 200-wide menu panel less its border of 5 each side
# One size for every page button: the Scan page holds two columns of them beside its fields,
# and in English they fit its 941-wide panel only at 144 or less.
BUTTON_SIZE = (140, 44)
STATUS_SIZE = (48, 48)
ARROW_SIZE = (36, 36)
LOGO_SIZE = (160, 80)

# Left menu: base name, English, Traditional Chinese, Simplified Chinese.
MENU = [
    ("menu_scan", "Scan", "掃描", "扫描"),
    ("menu_connection", "Connection", "連接", "连接"),
    ("menu_profile", "Profile", "預設", "配置文件"),
    ("menu_output", "Output Option", "輸出", "输出"),
    ("menu_log", "Log", "日誌", "日志"),
    ("menu_about", "About", "關於", "关于"),
]

# Page buttons: base name, colour tone, English, Traditional Chinese, Simplified Chinese.
BUTTONS = [
    ("button_scanner_status", "blue", "Scanner Status", "掃描器狀態", "扫描仪状态"),
    ("button_scan_status", "blue", "Scan Status", "掃描狀態", "扫描状态"),
    ("button_start_session", "green", "Start Session", "建立連線", "建立连线"),
    ("button_start_scan", "green", "Start Scan", "開始掃描", "开始扫描"),
    ("button_stop_scan", "red", "Stop Scan", "停止掃描", "停止扫描"),
    ("button_get_one_image", "blue", "Get One Image", "取得一張影像", "获取一张图像"),
    ("button_get_all_image", "blue", "Get All Image", "取得全部影像", "获取全部图像"),
    ("button_del_one_image", "red", "Delete One Image", "刪除一張影像", "删除一张图像"),
    ("button_del_all_image", "red", "Delete All Image", "刪除全部影像", "删除全部图像"),
    ("button_end_session", "red", "End Session", "結束連線", "结束连线"),
    ("button_OK", "blue", "OK", "確定", "确定"),
    ("button_cancel", "grey", "Cancel", "取消", "取消"),
    ("button_apply", "blue", "Apply", "套用", "应用"),
    ("button_save", "blue", "Save", "儲存", "保存"),
    ("button_scanner_log", "blue", "Scanner Log", "掃描器日誌", "扫描仪日志"),
]

# Gradient top, gradient bottom and rim of each button tone; white text reads on all of them,
# and the rims keep the buttons apart from the dark Profile and Output pages.
TONES = {
    "blue": ((78, 142, 216), (36, 92, 164), (22, 56, 104)),
    "green": ((84, 176, 98), (40, 128, 60), (22, 80, 36)),
    "red": ((224, 96, 84), (176, 50, 42), (112, 28, 22)),
    "grey": ((156, 164, 178), (106, 116, 132), (66, 74, 88)),
}

# Menu variants: fill, rim (or None), text colour. They sit on the menu panel RGB(205,205,215).
MENU_STYLES = {
    "": ((186, 190, 206), None, (44, 52, 70)),
    "_mouseOver": ((236, 239, 247), (70, 108, 170), (28, 58, 108)),
    "_highlight": ((38, 92, 160), (24, 62, 116), (255, 255, 255)),
}
MARKER = (255, 184, 28)  # amber bar that marks the page on show

WHITE = (255, 255, 255)
SHADOW = (0, 0, 0, 90)


# ---------------------------------------------------------------- helpers

def font(lang, size):
    # The basic layout needs no shaping library, so every machine renders the same pixels.
    if lang == "EN":
        return ImageFont.truetype(LATIN_FONT, size, layout_engine=ImageFont.Layout.BASIC)
    return ImageFont.truetype(CJK_FONT, size, index=0, layout_engine=ImageFont.Layout.BASIC)


def fitted_font(text, lang, size, max_w, max_h):
    """Largest font up to size whose ink fits in max_w x max_h; labels are never clipped."""
    while size >= 9:
        f = font(lang, size)
        left, top, right, bottom = f.getbbox(text)
        if right - left <= max_w and bottom - top <= max_h:
            return f
        size -= 1
    raise SystemExit("label does not fit: %r" % text)


def draw_label(img, text, lang, f, colour, x=None, shadow=False):
    """Centres the label's ink vertically; x None centres it horizontally, else left edge."""
    d = ImageDraw.Draw(img)
    left, top, right, bottom = d.textbbox((0, 0), text, font=f)
    w, h = img.size
    if lang == "EN":
        # Latin text is centred on the cap height, so labels with and without descenders line up.
        cap_top, cap_bottom = d.textbbox((0, 0), "H", font=f)[1::2]
        top, bottom = cap_top, cap_bottom
    px = (w - (right - left)) // 2 - left if x is None else x - left
    py = (h - (bottom - top)) // 2 - top
    if shadow:
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((px, py + 1), text, font=f, fill=SHADOW)
        img.alpha_composite(layer)
        d = ImageDraw.Draw(img)
    d.text((px, py), text, font=f, fill=colour)


def big(size):
    """A transparent canvas SUPER times the final size, with its drawing context."""
    img = Image.new("RGBA", (size[0] * SUPER, size[1] * SUPER), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def small(img, size):
    return img.resize(size, Image.LANCZOS)


def gradient(size, top, bottom):
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    h = size[1]
    for y in range(h):
        t = y / max(h - 1, 1)
        d.line([(0, y), (size[0], y)],
               fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img


def rounded(size, radius, fill_top, fill_bottom, rim=None, rim_w=0, gloss=False):
    """A rounded plate with an optional rim and a vertical gradient, transparent outside."""
    img, d = big(size)
    W, H = img.size
    r, rw = radius * SUPER, rim_w * SUPER
    if rim is not None:
        d.rounded_rectangle([0, 0, W - 1, H - 1], r, fill=rim + (255,))
    inner = [rw, rw, W - 1 - rw, H - 1 - rw]
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(inner, max(r - rw, 0), fill=255)
    img.paste(gradient(img.size, fill_top, fill_bottom), (0, 0), mask)
    if gloss:
        # A faint light line under the top rim gives the button some relief.
        ImageDraw.Draw(img).line([(r, rw + SUPER), (W - r, rw + SUPER)],
                                 fill=(255, 255, 255, 70), width=SUPER)
    return small(img, size)


# ---------------------------------------------------------------- pictures

def menu_picture(text, lang, variant):
    fill, rim, colour = MENU_STYLES[variant]
    img = rounded(MENU_SIZE, 8, fill, fill, rim, 2 if rim else 0)
    w, h = MENU_SIZE
    text_x = 22
    if variant == "_highlight":
        marks, bar = big(MENU_SIZE)
        bar.rounded_rectangle([4 * SUPER, 8 * SUPER, 10 * SUPER, (h - 8) * SUPER],
                              3 * SUPER, fill=MARKER + (255,))
        # A small pointer on the right says "this page is on show".
        cx, cy = (w - 16) * SUPER, h * SUPER // 2
        bar.polygon([(cx, cy - 7 * SUPER), (cx + 7 * SUPER, cy), (cx, cy + 7 * SUPER)],
                    fill=MARKER + (255,))
        img.alpha_composite(small(marks, MENU_SIZE))
        text_x = 24
    size = 17 if lang == "EN" else 21
    f = fitted_font(text, lang, size, w - text_x - 28, h - 16)
    draw_label(img, text, lang, f, colour, x=text_x, shadow=(variant == "_highlight"))
    return img


def button_picture(text, lang, tone):
    top, bottom, rim = TONES[tone]
    img = rounded(BUTTON_SIZE, 8, top, bottom, rim, 1, gloss=True)
    w, h = BUTTON_SIZE
    size = 15 if lang == "EN" else 18
    f = fitted_font(text, lang, size, w - 16, h - 14)
    draw_label(img, text, lang, f, WHITE, shadow=True)
    return img


def status_picture(online):
    img, d = big(STATUS_SIZE)
    S = SUPER
    W = STATUS_SIZE[0] * S
    if online:
        # Filled green disc with a white check mark.
        d.ellipse([2 * S, 2 * S, W - 2 * S, W - 2 * S], fill=(24, 112, 44, 255))
        d.ellipse([5 * S, 5 * S, W - 5 * S, W - 5 * S], fill=(52, 168, 76, 255))
        d.line([(14 * S, 25 * S), (21 * S, 32 * S), (34 * S, 17 * S)],
               fill=(255, 255, 255, 255), width=5 * S, joint="curve")
        for x, y in [(14, 25), (34, 17)]:
            d.ellipse([(x - 2.5) * S, (y - 2.5) * S, (x + 2.5) * S, (y + 2.5) * S],
                      fill=(255, 255, 255, 255))
    else:
        # Pale grey disc in a red ring with a red cross: a lighter, hollow look against online.
        d.ellipse([2 * S, 2 * S, W - 2 * S, W - 2 * S], fill=(176, 40, 36, 255))
        d.ellipse([6 * S, 6 * S, W - 6 * S, W - 6 * S], fill=(214, 216, 222, 255))
        for a, b in [((16, 16), (32, 32)), ((32, 16), (16, 32))]:
            d.line([(a[0] * S, a[1] * S), (b[0] * S, b[1] * S)],
                   fill=(176, 40, 36, 255), width=5 * S)
            for x, y in (a, b):
                d.ellipse([(x - 2.5) * S, (y - 2.5) * S, (x + 2.5) * S, (y + 2.5) * S],
                          fill=(176, 40, 36, 255))
    return small(img, STATUS_SIZE)


def arrow_picture(count):
    """count 1: one left chevron (remove the last token); 2: two (remove all tokens)."""
    img, d = big(ARROW_SIZE)
    S = SUPER
    # A white halo keeps the arrow readable on light and dark button faces alike.
    for colour, width in [((255, 255, 255, 255), 8), ((36, 88, 156, 255), 5)]:
        for i in range(count):
            x = ARROW_SIZE[0] / 2 + (i - (count - 1) / 2) * 11
            pts = [((x + 5) * S, 8 * S), ((x - 5) * S, 18 * S), ((x + 5) * S, 28 * S)]
            d.line(pts, fill=colour, width=width * S, joint="curve")
            for px, py in (pts[0], pts[2]):
                rad = width / 2 * S
                d.ellipse([px - rad, py - rad, px + rad, py + rad], fill=colour)
    return small(img, ARROW_SIZE)


def logo_picture():
    img = rounded(LOGO_SIZE, 14, (42, 98, 170), (20, 48, 92), (14, 32, 64), 2, gloss=True)
    w, h = LOGO_SIZE
    bar, d = big(LOGO_SIZE)
    d.rounded_rectangle([40 * SUPER, (h - 17) * SUPER, (w - 40) * SUPER, (h - 12) * SUPER],
                        2 * SUPER, fill=MARKER + (255,))
    img.alpha_composite(small(bar, LOGO_SIZE))
    letters = Image.new("RGBA", (w, h - 10), (0, 0, 0, 0))
    f = fitted_font("MT", "EN", 50, w - 40, h - 30)
    draw_label(letters, "MT", "EN", f, WHITE, shadow=True)
    img.alpha_composite(letters, (0, 2))
    return img


# ---------------------------------------------------------------- output

def save(img, *parts):
    path = os.path.join(HERE, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG")
    return path


def main():
    written = []
    for col, (folder, suffix) in enumerate(LANGUAGES):
        for base, *labels in MENU:
            for variant in MENU_STYLES:
                written.append(save(menu_picture(labels[col], folder, variant),
                                    folder, base + variant + suffix + ".png"))
        for base, tone, *labels in BUTTONS:
            written.append(save(button_picture(labels[col], folder, tone),
                                folder, base + suffix + ".png"))
    written.append(save(status_picture(True), "Common", "status_online.png"))
    written.append(save(status_picture(False), "Common", "status_offline.png"))
    written.append(save(arrow_picture(1), "Common", "arrow_back.png"))
    written.append(save(arrow_picture(2), "Common", "arrow_doubleback.png"))
    written.append(save(logo_picture(), "Common", "MT.png"))
    print("wrote %d pictures under %s" % (len(written), HERE))


if __name__ == "__main__":
    main()
