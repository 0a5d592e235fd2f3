/* Source 1 is the declarant itself: present from the start, so that its
   items always join their source; INCLUI_ATU_VESK fills in its identity. */
INSERT INTO FONTES (FONTE_DK, IN_TIPO) VALUES (1, 0);
