-- Asked before a level is left for the menu: says what is lost and what is kept.
require("menu_widgets").confirm("leave.title", "leave.text", 560, 320)
