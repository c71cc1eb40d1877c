# Writes OUTPUT as the text of FIRST followed by that of SECOND (both UTF-8
# text files, copied unchanged).
file(READ ${FIRST} first)
file(READ ${SECOND} second)
file(WRITE ${OUTPUT} "${first}${second}")
